// The replies of a small ECoS command station to the questions of the sign-on, byte for byte as
// the simulator's scenario in EcosLoopbackTest.cpp answers them: locomotives 1002 "V 160" (16,
// MMFKT) and 1003 "DB 103" (80, MM14), accessories 20000 "Weiche 5" (5) and 20001 "Signal 6" (6),
// feedback modules 100 and 101.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>

inline const std::map<QString, QByteArray>& EcosAntworten()
{
    static const std::map<QString, QByteArray> replies = {
        {"request(1, view)", "<REPLY request(1, view)>\r\n<END 0 (OK)>\r\n"},
        {"get(1, info)", "<REPLY get(1, info)>\r\n1 ECoS2\r\n1 ProtocolVersion[0.5]\r\n1 ApplicationVersion[4.2.6]\r\n"
                         "1 HardwareVersion[2.0]\r\n<END 0 (OK)>\r\n"},
        {"queryObjects(10, addr, name)",
         "<REPLY queryObjects(10, addr, name)>\r\n1002 addr[16] name[\"V 160\"]\r\n1003 addr[80] name[\"DB 103\"]\r\n<END 0 (OK)>\r\n"},
        {"queryObjects(10, protocol)",
         "<REPLY queryObjects(10, protocol)>\r\n1002 protocol[MMFKT]\r\n1003 protocol[MM14]\r\n<END 0 (OK)>\r\n"},
        {"queryObjects(11, addr)", "<REPLY queryObjects(11, addr)>\r\n20000 addr[5]\r\n20001 addr[6]\r\n<END 0 (OK)>\r\n"},
        {"queryObjects(11, name1)",
         "<REPLY queryObjects(11, name1)>\r\n20000 name1[\"Weiche 5\"]\r\n20001 name1[\"Signal 6\"]\r\n<END 0 (OK)>\r\n"},
        {"queryObjects(26,ports)", "<REPLY queryObjects(26,ports)>\r\n100 ports[16]\r\n101 ports[16]\r\n<END 0 (OK)>\r\n"},
    };
    return replies;
}

// The font of a text field or a switch panel's keys, kept as separate fields in the plan file.
#pragma once

#include <QFont>
#include <algorithm>

template <typename Element> QFont SchriftVon(const Element& e)
{
    QFont f(e.FontName);
    f.setPointSize(std::max(1, e.FontSize));
    f.setBold(e.FontBold);
    f.setItalic(e.FontItalic);
    f.setUnderline(e.FontUnderline);
    f.setStrikeOut(e.FontStrikeOut);
    return f;
}

template <typename Element> void SchriftSetzen(Element& e, const QFont& f)
{
    e.FontName = f.family();
    e.FontSize = f.pointSize();
    e.FontBold = f.bold();
    e.FontItalic = f.italic();
    e.FontUnderline = f.underline();
    e.FontStrikeOut = f.strikeOut();
}

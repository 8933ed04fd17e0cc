// What every fuzz target defines: one input, handed to one reader or parser. Built with libFuzzer
// it is the fuzzer's entry; in the test build FuzzRegression.cpp runs it over the target's seed
// corpus.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

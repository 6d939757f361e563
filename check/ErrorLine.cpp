#include "check/ErrorCheck.h"

std::string ErrorLine(std::int32_t errorCount, std::int32_t toneCounter, std::string_view toneName, int partialCounter)
{
    std::string name(toneName);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    std::string line = std::to_string(errorCount) + ". Tone # " + std::to_string(toneCounter) + " (" + name +
                       ")  has ERROR";
    if (partialCounter >= 0) line += " in Partial " + std::to_string(partialCounter + 1);
    return line;
}

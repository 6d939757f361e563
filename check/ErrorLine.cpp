/*
 * Formats one error line from its numbers and the tone's name, blanking control bytes so a line
 * feed cannot split it.
 */
#include "check/ErrorCheck.h"

#include "io/Latin1.h"

std::string ErrorLine(std::int32_t errorCount, std::int32_t toneCounter, std::string_view toneName, int partialCounter)
{
    std::string line = std::to_string(errorCount) + ". Tone # " + std::to_string(toneCounter) + " (" +
                       BlankControlBytes(toneName) +
                       ")  has ERROR";
    // Zero-based: 0 gives " in Partial 1", while a negative value ends the line at "ERROR".
    if (partialCounter >= 0) line += " in Partial " + std::to_string(partialCounter + 1);
    return line;
}

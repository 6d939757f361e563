#include "sound/ToneParameterTable.h"

#include <cstdlib>

namespace {

constexpr std::array<ParamRow, kPartialPlaces> kPartialRows{{
    {0, "00", "WG PITCH COARSE", 96, pfNote},
    {1, "01", "WG PITCH FINE", 100, pfSigned50},
    {2, "02", "WG PITCH KEYFOLLOW", 16, pfPitchKeyfollow},
    {3, "03", "WG PITCH BENDER SW", 1, pfOffOn},
    {4, "04", "WG WAVEFORM/ PCM BANK", 3, pfWaveform},
    {5, "05", "WG PCM WAVE #", 127, pfPlusOne},
    {6, "06", "WG PULSE WIDTH", 100, pfDecimal},
    {7, "07", "WG PW VELO SENS", 14, pfSigned7},
    {8, "08", "P-ENV DEPTH", 10, pfDecimal},
    {9, "09", "P-ENV VELO SENS", 3, pfDecimal},
    {10, "0A", "P-ENV TIME KEYF", 4, pfDecimal},
    {11, "0B", "P-ENV TIME 1", 100, pfDecimal},
    {12, "0C", "P-ENV TIME 2", 100, pfDecimal},
    {13, "0D", "P-ENV TIME 3", 100, pfDecimal},
    {14, "0E", "P-ENV TIME 4", 100, pfDecimal},
    {15, "0F", "P-ENV LEVEL 0", 100, pfSigned50},
    {16, "10", "P-ENV LEVEL 1", 100, pfSigned50},
    {17, "11", "P-ENV LEVEL 2", 100, pfSigned50},
    {18, "12", "", 255, pfNone},
    {19, "13", "P-ENV    END LEVEL", 100, pfSigned50},
    {20, "14", "P-LFO   RATE", 100, pfDecimal},
    {21, "15", "P-LFO  DEPTH", 100, pfDecimal},
    {22, "16", "P-LFO    MOD SENS", 100, pfDecimal},
    {23, "17", "TVF CUTOFF FREQ", 100, pfDecimal},
    // Kept letter for letter, "RESONANSE" included: users compare saved texts.
    {24, "18", "TVF RESONANSE", 30, pfDecimal},
    {25, "19", "TVF KEYFOLLOW", 14, pfTvfKeyfollow},
    {26, "1A", "TVF BIAS POINT", 127, pfBiasPoint},
    {27, "1B", "TVF BIAS LEVEL", 14, pfSigned7},
    {28, "1C", "TVF ENV DEPTH", 100, pfDecimal},
    {29, "1D", "TVF ENV VELO SENS", 100, pfDecimal},
    {30, "1E", "TVF ENV DEPTH KEYF", 4, pfDecimal},
    {31, "1F", "TVF ENV TIME KEYF", 4, pfDecimal},
    {32, "20", "TVF ENV TIME 1", 100, pfDecimal},
    {33, "21", "TVF ENV TIME 2", 100, pfDecimal},
    {34, "22", "TVF ENV TIME 3", 100, pfDecimal},
    {35, "23", "", 255, pfNone},
    // Captioned TIME 4 although the silent place 35 lies between it and TIME 3.
    {36, "24", "TVF ENV TIME 4", 100, pfDecimal},
    {37, "25", "TVF ENV LEVEL 1", 100, pfDecimal},
    {38, "26", "TVF ENV LEVEL 2", 100, pfDecimal},
    {39, "27", "", 255, pfNone},
    {40, "28", "TVF ENV SUST.LEVEL", 100, pfDecimal},
    {41, "29", "TVA LEVEL", 100, pfDecimal},
    {42, "2A", "TVA VELO SENS", 100, pfSigned50},
    {43, "2B", "TVA BIAS POINT 1", 127, pfBiasPoint},
    {44, "2C", "TVA BIAS LEVEL 1", 12, pfMinus12},
    {45, "2D", "TVA BIAS POINT 2", 127, pfBiasPoint},
    {46, "2E", "TVA BIAS LEVEL 2", 12, pfMinus12},
    {47, "2F", "TVA ENV TIME KEYF", 4, pfDecimal},
    {48, "30", "TVA ENV TIME V-FOLL.", 4, pfDecimal},
    {49, "31", "TVA ENV TIME 1", 100, pfDecimal},
    {50, "32", "TVA ENV TIME 2", 100, pfDecimal},
    {51, "33", "TVA ENV TIME 3", 100, pfDecimal},
    {52, "34", "", 255, pfNone},
    {53, "35", "TVA ENV TIME 4", 100, pfDecimal},
    {54, "36", "TVA ENV LEVEL 1", 100, pfDecimal},
    {55, "37", "TVA ENV LEVEL 2", 100, pfDecimal},
    {56, "38", "", 255, pfNone},
    {57, "39", "TVA ENV SUST.LEVEL", 100, pfDecimal},
}};

constexpr std::array<ParamRow, 4> kCommonRows{{
    // The viewer heads the two structure fields "1/2" and "3/4", the mute fields "1" to "4".
    {10, "", "Structure of partials", 12, pfPlusOne},
    {11, "", "Structure of partials", 12, pfPlusOne},
    {12, "", "Partial mute", 15, pfMuteFlags},
    {13, "", "ENV Mode", 1, pfEnvMode},
}};

constexpr std::array<std::string_view, 12> kNoteNames{"C", "C#", "D", "D#", "E", "F",
                                                      "F#", "G", "G#", "A", "A#", "B"};

std::string NoteText(int n)
{
    return std::string(kNoteNames[static_cast<std::size_t>(n % 12)]) + std::to_string(n / 12 + 1);
}

// Numbers in decimal; "+" only in front of results of the signed forms above zero.
std::string Signed(int value, int centre)
{
    const int result = value - centre;
    return (value > centre ? "+" : "") + std::to_string(result);
}

template <std::size_t N>
std::optional<std::string> Entry(const std::array<std::string, N>& table, std::uint8_t value)
{
    if (value >= N) return std::nullopt;
    return table[value];
}

}  // namespace

const std::array<ParamRow, kPartialPlaces>& PartialRows() { return kPartialRows; }

const ParamRow& PartialRow(int place)
{
    if (place < 0 || place >= kPartialPlaces) std::abort();
    return kPartialRows[static_cast<std::size_t>(place)];
}

const std::array<ParamRow, 4>& CommonRows() { return kCommonRows; }

bool IsValid(const ParamRow& row, std::uint8_t value)
{
    return !row.Tested() || value <= row.max;
}

bool IsTableForm(ParamForm form)
{
    switch (form) {
    case pfNote:
    case pfPitchKeyfollow:
    case pfTvfKeyfollow:
    case pfBiasPoint:
    case pfOffOn:
    case pfWaveform:
    case pfMuteFlags:
    case pfEnvMode:
        return true;
    default:
        return false;
    }
}

std::optional<std::string> FormatValue(ParamForm form, std::uint8_t value)
{
    const int v = value;
    switch (form) {
    case pfDecimal: return std::to_string(v);
    case pfPlusOne: return std::to_string(v + 1);
    case pfSigned50: return Signed(v, 50);
    case pfSigned7: return Signed(v, 7);
    case pfMinus12: return std::to_string(v - 12);
    case pfNote: return Entry(ListBoxC1(), value);
    case pfPitchKeyfollow: return Entry(ListBoxMin1(), value);
    case pfTvfKeyfollow: return Entry(ListBoxKF(), value);
    case pfBiasPoint: return Entry(ListBoxMenBol(), value);
    case pfOffOn:
        if (v > 1) return std::nullopt;
        return std::string(v == 0 ? "OFF" : "ON");
    case pfWaveform: {
        static constexpr std::array<std::string_view, 4> kWaves{"SQU/1", "SAW/1", "SQU/2", "SAW/2"};
        if (v > 3) return std::nullopt;
        return std::string(kWaves[value]);
    }
    case pfEnvMode:
        if (v > 1) return std::nullopt;
        return std::string(v == 0 ? "Normal" : "No sustain");
    case pfNone:
    case pfMuteFlags:
        return std::nullopt;
    }
    return std::nullopt;
}

std::array<std::string_view, 4> MuteFlagTexts(std::uint8_t value)
{
    std::array<std::string_view, 4> texts{};
    for (int k = 0; k < 4; ++k) texts[static_cast<std::size_t>(k)] = (value >> k) & 1 ? "N" : "Y";
    return texts;
}

const std::array<std::string, 97>& ListBoxC1()
{
    static const auto table = [] {
        std::array<std::string, 97> t;
        for (int i = 0; i < 97; ++i) t[static_cast<std::size_t>(i)] = NoteText(i);
        return t;
    }();
    return table;
}

const std::array<std::string, 128>& ListBoxMenBol()
{
    static const auto table = [] {
        std::array<std::string, 128> t;
        for (int i = 0; i < 128; ++i) t[static_cast<std::size_t>(i)] = (i < 64 ? "<" : ">") + NoteText(i % 64 + 9);
        return t;
    }();
    return table;
}

const std::array<std::string, 17>& ListBoxMin1()
{
    static const std::array<std::string, 17> table{"-1",  "-1/2", "-1/4", "0",   "1/8", "1/4", "3/8", "1/2", "5/8",
                                                   "3/4", "7/8",  "1",    "5/4", "3/2", "2",   "s1",  "s2"};
    return table;
}

const std::array<std::string, 15>& ListBoxKF()
{
    static const auto table = [] {
        std::array<std::string, 15> t;
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = ListBoxMin1()[i];
        return t;
    }();
    return table;
}

#include "check/ErrorCheck.h"

const std::array<ErrorRule, kErrorRuleCount> kErrorRules{};
int ErrorCheckToneCount(SoundFileKind) { return 0; }
ErrorCheckResult RunErrorCheck(const FileImage&, int, std::int64_t) { return {}; }
std::string ErrorListHeader(std::string_view) { return {}; }
std::optional<std::string> ErrorCheckSummary(SoundFileKind, std::string_view, std::int32_t) { return {}; }
std::string ErrorFileName(std::string_view) { return {}; }
std::string ErrorsSavedMessage(std::string_view) { return {}; }

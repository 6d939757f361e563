#include "gui/AppState.h"

#include <filesystem>
#include <system_error>

void InitAppState(AppState& state)
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    state.StartDir = error ? std::string() : current.string();
    state.LastDir = state.StartDir;
}

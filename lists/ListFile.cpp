#include "lists/ListFile.h"

#include "sound/FileWrite.h"

std::string ListFileName(std::string_view libName, bool patchList)
{
    return std::string(BaseNameOf(libName)) + (patchList ? "_patch.txt" : ".txt");
}

std::string ListSavedMessage(std::string_view fileName)
{
    return "Sound list was saved to file \"" + std::string(fileName) + "\" .";
}

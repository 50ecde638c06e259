// The program's texts: key, Dutch, English. A line break is a lone \r.
#include "shell/uitext.h"

namespace {
const UITextEntry kTexts[] = {
    {"FNFpart1", "Er kan geen verbinding met de database worden gemaakt!\rHet bestand ",
     "Unable to connect with database!\rFile "},
    {"FNFpart2", " is niet aangetroffen!\r Het programma kan derhalve niet starten!",
     " not found!\rProgram cannot start without it!"},
    {"FileNotFound", "Bestand niet gevonden", "File not found"},
    {"MsgSysErr", "Systeemfout", "System error"},
};
} // namespace

const UITextEntry* UITextTable(int* count)
{
    *count = int(std::size(kTexts));
    return kTexts;
}

/*
 * Holds one read of config.ini as four shared objects and answers lookups from the lists, while
 * writes go through the INI object. LoadConfigAccess fills the section names, then one section's
 * key names and its "key=value" lines. Value pairs them by position, so key i and line i must come
 * from the same section read. StoreEdited and StoreLeft compare the new value with the one the
 * page showed before writing through Store.
 */
#include "setup/ConfigAccess.h"

#include "platform/core/StrUtils.h"

// Linear scan; with duplicate names the first index wins.
int TConfigAccess::FindSection(const std::string& name) const {
    if (!Sections) return -1;
    for (int i = 0; i < Sections->Count(); ++i)
        if (Sections->Strings(i) == name) return i;
    return -1;
}

std::string TConfigAccess::SectionName(int index) const {
    if (!Sections || index < 0 || index >= Sections->Count()) return "";
    return Sections->Strings(index);
}

std::optional<std::string> TConfigAccess::Value(const std::string& key) const {
    if (!Keys || !Values) return std::nullopt;
    // The first matching key wins, and its line is the one at the same index in Values.
    for (int i = 0; i < Keys->Count(); ++i) {
        if (Keys->Strings(i) != key) continue;
        // A line list shorter than the key list (a file changed between the two reads) has no value.
        if (i >= Values->Count()) return std::nullopt;
        const std::string line = Values->Strings(i);
        const std::size_t eq = line.find('=');
        // The value is everything after the first '=': "a=b=c" gives "b=c", and a line without '='
        // gives an empty value rather than none.
        return eq == std::string::npos ? std::string() : line.substr(eq + 1);
    }
    return std::nullopt;
}

std::optional<std::string> TConfigAccess::ConfigValue(const std::string& key) const {
    // Only the section's existence is checked; the key is looked up in whatever section's lists
    // were loaded.
    if (FindSection("config") < 0) return std::nullopt;
    return Value(key);
}

void TConfigAccess::Store(const std::string& section, const std::string& key, const std::string& value,
                          bool isDefault) const {
    if (!Ini || section.empty()) return;
    if (isDefault)
        Ini->DeleteKey(section, key);
    else
        Ini->WriteString(section, key, value);
}

void TConfigAccess::StoreEdited(const std::string& key, const std::string& shown, const std::string& value,
                                bool isDefault) const {
    // Exact text comparison: a value "05" against a shown "5" counts as an edit and is written.
    if (value != shown) Store(kConfigSection, key, value, isDefault);
}

void TConfigAccess::StoreLeft(const std::string& key, const std::string& shown, const std::string& value,
                              bool isDefault) const {
    if (value != shown)
        Store(kConfigSection, key, value, isDefault);
    else if (Ini && isDefault && KeyReadsAs(*Ini, kConfigSection, key, value))
        Ini->DeleteKey(kConfigSection, key);
}

bool KeyReadsAs(const TIniFile& ini, const std::string& section, const std::string& key,
                const std::string& value) {
    if (!ini.ValueExists(section, key)) return false;
    const std::string text = ini.ReadString(section, key, "");
    if (text == value) return true;
    int held = 0;
    int wanted = 0;
    // Otherwise both texts must parse as integers and be equal, so "007" reads as "7"; text that
    // does not parse never matches.
    return TryStrToInt(text, held) && TryStrToInt(value, wanted) && held == wanted;
}

TConfigAccess LoadConfigAccess(const std::string& path, const std::string& own) {
    TConfigAccess access;
    access.Ini = std::make_shared<TIniFile>(path);
    access.Sections = std::make_shared<TStringList>();
    access.Keys = std::make_shared<TStringList>();
    access.Values = std::make_shared<TStringList>();
    access.Ini->ReadSections(access.Sections.get());
    const int count = access.Sections->Count();
    // An empty or missing file leaves Keys and Values empty, so every Value lookup gives nothing.
    if (count == 0) return access;
    const int found = access.FindSection(own);
    const std::string section = access.Sections->Strings(found >= 0 ? found : count - 1);
    access.Ini->ReadSection(section, access.Keys.get());
    access.Ini->ReadSectionValues(section, access.Values.get());
    return access;
}

// The setup pass against the simulated recorder, driven by seeded random sequences of what a user does:
// mouse clicks and keys on the pages' own controls (cameras, groups and channels switched, OK, CANCEL,
// APPLY), with the recorder taking, refusing, not answering or dropping the link at each upload. A plain
// model follows the edits; after each sequence the config.ini, schedule.dat and holiday.ini the recorder
// holds must be the original files with the edits it took, byte for byte outside the edited lines (and
// the client's own config.ini the same with the edits it holds). HARBEK_SETUP_MODEL_SEED=<n> runs one
// sequence; a failure names its seed and the steps that led to it.
#include "tests/setup/PagesRig.h"

#include "recdb/Calendar.h"
#include "setup/Alarm.h"
#include "setup/Camera.h"
#include "setup/Device.h"
#include "setup/Menu.h"
#include "setup/Record2.h"
#include "setup/Schedule.h"
#include "setup/System.h"
#include "setup/TimeTable.h"
#include "tools/recgen/SetupFiles.h"

#include "tests/support/TestSupport.h"

#include "platform/core/StrUtils.h"
#include "platform/core/SysTime.h"
#include "platform/vcl/FormTesting.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/WinUser.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

namespace setup_test {
namespace {

// ---- The files as text ----

// Key and value of each line, in sections by name; edits: key to new value, or nothing when deleted.
using TEdits = std::map<std::string, std::optional<std::string>>;

// Recorder-side config.ini served at the start of each sequence. It holds the keys the pages read,
// a leading comment and an [extra] section after [config], so the byte-for-byte check also covers
// lines that no page edits and a second section that must come through untouched.
const std::string kConfig =
    "; written by the recorder\r\n[config]\r\n1_1_1=2\r\n2_1_1=3\r\n3_2_4=720\r\n"
    "27_1_1=HARBEK SIM\r\n40_1_1=5000\r\n62_1_1=1\r\n63_1_1=4\r\n66_1_1=11\r\n21_1_2=1\r\n"
    "23_1_4=1\r\n25_1_1=70\r\n24_1_1=5\r\n34_1_1=FRONT\r\n34_1_2=REAR\r\n34_1_3=DOOR\r\n"
    "34_1_4=CABIN\r\n70_3_1=some recording value\r\n15_2_1=1\r\n43_2_1=1\r\n13_2_1=3\r\n"
    "8_1_2=0\r\n[extra]\r\nx=1\r\n";
// Recorder-side holiday.ini. Its comment line sits between two [holiday] keys, and a key of the
// same shape sits in [other]; both must survive as they are, and the [other] key is never read as
// a holiday because every lookup filters by section.
const std::string kHolidays =
    "[holiday]\r\n54_1_1=1\r\n54_5_5=1\r\n; kept\r\n54_12_25=1\r\n[other]\r\n54_2_2=1\r\n";

// Strips spaces and tabs at both ends only, so "  a b \t" gives "a b". A string of nothing but
// spaces and tabs gives "" through the npos branch.
std::string Trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Calls line(section, key or "", the line with its ending) for each line of the file.
template <class Line>
void ForEachLine(const std::string& bytes, Line line) {
    // Section name of the latest "[...]" header; lines before any header get "".
    std::string section;
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t end = bytes.find('\n', pos);
        // Takes each line up to and including its '\n'; a last line without one runs to the end of
        // the bytes, so no byte is dropped and joining the texts gives the input back.
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string text = bytes.substr(pos, end - pos);
        // The body is the text without trailing CR/LF and is used for parsing, while the untouched
        // text goes to the callback so the line ending can be compared.
        std::string body = text;
        while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
            body.pop_back();
        std::string key;
        // A header line sets the section and passes an empty key. A ';' comment, a blank line or a
        // line without '=' also passes an empty key. Only key lines get the trimmed text before
        // the first '='.
        if (!body.empty() && body[0] == '[' && body.find(']') != std::string::npos)
            section = body.substr(1, body.find(']') - 1);
        else if (!body.empty() && body[0] != ';' && body.find('=') != std::string::npos)
            key = Trim(body.substr(0, body.find('=')));
        // The callback also gets the body, so a caller can read the value without handling the
        // line ending again.
        line(section, key, text, body);
        pos = end;
    }
}

// Trimmed value of the first line with this key in the named section, or nullopt when the key is
// absent. A later duplicate of the same key is ignored.
std::optional<std::string> ValueIn(const std::string& bytes, const std::string& section,
                                   const std::string& key) {
    // Set only once, at the first match, so the lambda's `!value` test keeps the first occurrence.
    std::optional<std::string> value;
    ForEachLine(bytes,
                [&](const std::string& s, const std::string& k, const std::string&, const std::string& body) {
                    // The value is everything after the first '=', trimmed, so "a = b=c" gives
                    // "b=c".
                    if (!value && s == section && k == key) value = Trim(body.substr(body.find('=') + 1));
                });
    return value;
}

// The file without the lines of the edited keys in the section.
std::string WithoutKeys(const std::string& bytes, const std::string& section, const TEdits& edits) {
    // Every line is copied, headers and comments included, unless it is a key line of the section
    // whose key is in the edits. Blank or comment lines have key "", so they are dropped only if
    // the edits hold "".
    std::string out;
    ForEachLine(bytes,
                [&](const std::string& s, const std::string& k, const std::string& text, const std::string&) {
                    // An edited key is removed from every occurrence in that section, so the
                    // comparison ignores duplicates of it as well.
                    if (!(s == section && edits.count(k) != 0)) out += text;
                });
    return out;
}

// The original with the edits: its lines outside them byte for byte, the edited keys by value.
::testing::AssertionResult SameFile(const std::string& actual, const std::string& original,
                                    const std::string& section, const TEdits& edits) {
    // The first test strips the edited keys from both files and requires the rest to match byte
    // for byte, including line order and CR/LF endings.
    if (WithoutKeys(actual, section, edits) != WithoutKeys(original, section, edits))
        return ::testing::AssertionFailure() << "lines outside the edits differ:\n"
                                             << WithoutKeys(actual, section, edits) << "\nexpected\n"
                                             << WithoutKeys(original, section, edits);
    // The second test needs each edited key to read back as its edit. A nullopt edit passes only
    // if the key is absent from the section, and a set edit passes whatever line position or
    // spacing the writer chose.
    for (const auto& [key, value] : edits)
        if (ValueIn(actual, section, key) != value)
            return ::testing::AssertionFailure()
                   << key << " is " << ValueIn(actual, section, key).value_or("<none>") << ", expected "
                   << value.value_or("<none>");
    // An empty edit map makes this a plain byte-for-byte comparison of the two files.
    return ::testing::AssertionSuccess();
}

// ---- The model ----

enum class TWhere { Closed, Menu, System, Device, Camera, Alarm, Record, Schedule, TimeTable, Calendar };
// What the recorder does with the uploads (and the apply command) of one action.
enum class TReply { Accept, Refuse, Silent, Drop, Refuse121, Silent121, Drop121 };

// A setup file as edits of its original.
struct TIniModel {
    // Borrowed pointer to one of the file-scope originals, which outlive every model; copies of a
    // TIniModel share it.
    const std::string* original;
    const char* section;
    TEdits edits;
    // An edit overrides the original. A nullopt edit means deleted, so the original value is not
    // consulted then.
    std::optional<std::string> Value(const std::string& key) const {
        const auto it = edits.find(key);
        // With no edit for the key, this falls back to the original's first value for it in this
        // model's section.
        return it != edits.end() ? it->second : ValueIn(*original, section, key);
    }
    // What differs from `from` to `to`, as replaying it sets and deletes.
    static TEdits Changes(const TIniModel& from, const TIniModel& to) {
        // For example, if `from` edits a to "1" and `to` has no edit while the original holds a=2,
        // the result sets a to "2". A key edited identically on both sides is left out.
        TEdits out;
        // Only keys edited on either side can differ, because all other keys read through to the
        // same original.
        std::set<std::string> keys;
        for (const auto& [k, v] : from.edits)
            keys.insert(k);
        for (const auto& [k, v] : to.edits)
            keys.insert(k);
        for (const std::string& k : keys)
            if (from.Value(k) != to.Value(k)) out[k] = to.Value(k);
        return out;
    }
    // Later changes overwrite earlier edits of the same key. A nullopt change records a deletion
    // and is not an erase of the edit.
    void Apply(const TEdits& changes) {
        for (const auto& [k, v] : changes)
            edits[k] = v;
    }
};

// Parses a whole decimal string: "12" gives 12, while "12x", "abc" or a missing value give the
// fallback. A leading sign or leading whitespace is accepted, as strtol accepts it.
int Number(const std::optional<std::string>& text, int fallback) {
    if (!text) return fallback;
    char* end = nullptr;
    const long v = std::strtol(text->c_str(), &end, 10);
    // The check needs at least one digit consumed and nothing left over. Out-of-range longs are
    // cast without a check.
    return end != text->c_str() && *end == '\0' ? static_cast<int>(v) : fallback;
}

// The recording page's items that the sequences change, by key; every other key stays as loaded.
struct TRecordModel {
    // Key text, such as "8_1_2", mapped to its current value. Only the keys that Load reads exist,
    // so At and Page throw std::out_of_range for any other.
    std::map<std::string, int> values;
    // group and channel are the tab on show, currentGroup is the current-group list's value, and
    // loadedGroup is the group that 1_1_1 held when this table was last taken as the baseline.
    int group = 0, channel = 0, currentGroup = 0, loadedGroup = 0;

    // The value the page shows when a key is missing; Texts writes a value equal to it as a
    // deletion. Item 8 gives 2; items 12 gives 3; items 14, 41, 2, 6 and 10 give 1; every other
    // item gives 0.
    static int Default(int item) {
        switch (item) {
        case 8:
        case 14:
            return item == 8 ? 2 : 1;
        case 12:
            return 3;
        case 41:
        case 2:
        case 6:
        case 10:
            return 1;
        default:
            return 0;
        }
    }
    // Indices are 0-based and keys are 1-based: Key(8, 0, 1) is "8_1_2".
    static std::string Key(int item, int g, int c) { return Format("%d_%d_%d", item, g + 1, c + 1); }
    int& At(int item, int g, int c) { return values.at(Key(item, g, c)); }
    int& Here(int item) { return At(item, group, channel); }
    // Per-group items live at the group's first channel.
    int& Group(int item) { return At(item, group, 0); }
    // Page-wide items live at group 1, channel 1.
    int& Page(int item) { return values.at(Key(item, 0, 0)); }

    // Rebuilds the whole table from a config, so any earlier value not read again is gone.
    void Load(const TIniModel& config) {
        values.clear();
        auto read = [&](int item, int g, int c) {
            const std::string key = Key(item, g, c);
            int v = Number(config.Value(key), Default(item));
            // All items except 8, 12, 13, 14 and 60 are on/off, so any nonzero stored number reads
            // as 1 and "0" or a missing key reads as 0.
            const bool flag = item != 8 && item != 12 && item != 13 && item != 14 && item != 60;
            if (flag) v = v != 0 ? 1 : 0;
            // Items 8 and 12 pick one of four radios, so a stored value outside 0..3 falls back to
            // its default. Items 13, 14 and 60 are kept as stored.
            if ((item == 8 || item == 12) && (v < 0 || v > 3)) v = Default(item);
            values[key] = v;
        };
        // Page items first, then for each of 5 groups its group items and its 4 channels' items: 4
        // + 5 × (5 + 4 × 11) = 249 keys.
        for (int item : {5, 2, 57, 60})
            read(item, 0, 0);
        for (int g = 0; g < 5; ++g) {
            for (int item : {6, 10, 9, 38, 13})
                read(item, g, 0);
            for (int c = 0; c < 4; ++c)
                for (int item : {8, 12, 41, 42, 43, 44, 15, 16, 18, 19, 14})
                    read(item, g, c);
        }
        // 1_1_1 is the current group, 1-based. kConfig holds "2", so group index 1 is current and
        // shown. A value outside 1..5 falls back to group 0.
        const int first = Number(config.Value("1_1_1"), 1);
        currentGroup = loadedGroup = group = first >= 1 && first <= 5 ? first - 1 : 0;
        channel = 0;
    }
    // The key texts OK gives: nothing deletes the key.
    std::map<std::string, std::optional<std::string>> Texts(int current) const {
        // Maps each key to the text OK should leave in config.ini, with nullopt meaning the key is
        // deleted.
        std::map<std::string, std::optional<std::string>> out;
        for (const auto& [key, v] : values) {
            const int item = std::atoi(key.c_str());
            // Item 43 is skipped here and rebuilt below, because its text depends on items 15 and
            // 16 too.
            if (item == 43) continue;
            out[key] = v == Default(item) ? std::nullopt : std::optional(std::to_string(v));
        }
        for (int g = 0; g < 5; ++g)
            for (int c = 0; c < 4; ++c) {
                // When 43 is off, it is still written as "0" if motion (15) or alarm-in (16) is on
                // for that channel. It is deleted only when all three are off.
                const bool trigger = values.at(Key(15, g, c)) != 0 || values.at(Key(16, g, c)) != 0;
                out[Key(43, g, c)] = values.at(Key(43, g, c)) != 0 ? std::optional<std::string>("1")
                                     : trigger                     ? std::optional<std::string>("0")
                                                                   : std::nullopt;
            }
        // The current group is written 1-based. Index 0 deletes the key and index 2 writes "3".
        out["1_1_1"] = current <= 0 ? std::nullopt : std::optional(std::to_string(current + 1));
        return out;
    }
    // OK: the keys whose texts changed since loading; a group's pre-record takes its stale keys along.
    TEdits Changes(const TRecordModel& loaded) const {
        TEdits out;
        // Both tables come from the same Load, so they share one key set and `at` finds every key.
        // The baseline uses the group that was current when it was taken.
        const auto before = loaded.Texts(loaded.loadedGroup);
        for (const auto& [key, text] : Texts(currentGroup)) {
            // Only keys whose text changed since the baseline are emitted, so untouched keys keep
            // their original lines.
            if (before.at(key) == text) continue;
            out[key] = text;
            // key[3] is the group digit of "13_g_1", because item 13's keys always have a
            // one-digit group. A changed "13_2_1" also deletes 13_2_2, 13_2_3 and 13_2_4.
            if (std::atoi(key.c_str()) == 13)
                for (int c = 2; c <= 4; ++c)
                    out[Format("13_%c_%d", key[3], c)] = std::nullopt;
        }
        return out;
    }
};

struct TModel {
    // What the recorder holds.
    TIniModel recConfig{&kConfig, "config", {}};
    // Recorder-side holidays start as the original file with no edits. Only an accepted record OK
    // replaces them.
    TIniModel recHolidays{&kHolidays, "holiday", {}};
    // The recorder's schedule.dat bytes as the model expects it to hold them; Run sets them before
    // the first step.
    std::string recSchedule;
    // The client's files: config.ini and its received copy, the edits kept from an APPLY that did not
    // get through (received, edited), the pass's holiday.ini and schedule.dat with their copies.
    std::optional<TIniModel> local, received;
    // Set by an APPLY that was not accepted. StartPass replays its diff on top of a fresh copy of
    // the recorder's config.
    std::optional<std::pair<TIniModel, TIniModel>> kept;
    // An APPLY of the pass sent config.ini and did not hear it applied: the recorder may hold it, so
    // the next pass fetches the file whatever CANCEL put back.
    bool refetch = false;
    // Pass-local copy of the holidays that the calendar toggles. StartPass resets it from the
    // recorder's.
    TIniModel holidays{&kHolidays, "holiday", {}};
    // Snapshot taken when the holiday page is first opened in a record visit. Record CANCEL
    // restores it.
    std::optional<TIniModel> receivedHolidays;
    std::string schedule;
    std::optional<std::string> receivedSchedule;
    // Mirrors the rig's link. A drop clears it and the next setup from Closed logs in again.
    bool linkUp = true;
    TWhere where = TWhere::Closed;

    // The page being edited, as it shows.
    struct TSystem {
        // title, summer and choices follow the controls, while the shown* fields hold what was
        // loaded. SaveSystem writes only the fields that differ.
        std::string title, shownTitle;
        bool summer = false, shownSummer = false;
        // Each choice is a 0-based list index; LoadSystem and SaveSystem convert it to and from
        // the 1-based stored value.
        std::array<int, 6> choices{}, shownChoices{};
    } system;
    struct TCamera {
        std::string title;
        int brightness = 50, contrast = 50, sequence = 3;
        bool covert = false;
        // Defaulted comparison over all four fields.
        bool operator==(const TCamera&) const = default;
    };
    // 0-based camera index, shared by the camera and alarm pages.
    int camera = 0;
    // cameraShown is what was loaded or last saved for this camera, and cameraNow is what the
    // controls hold.
    TCamera cameraShown, cameraNow;
    bool alarmShown = false, alarmNow = false;
    // record is the page as edited; recordLoaded is the baseline that OK diffs against.
    TRecordModel record, recordLoaded;
    bool scheduleOn = false;
    // Eight rows of 24 hourly modes. LoadGrid and SaveGrid map them to schedule bytes.
    std::array<std::array<int, 24>, 8> grid{};

    // Requires local to be set. Every key is suffixed with the 1-based camera number, such as
    // "25_1_3" for index 2.
    void LoadCamera(int index) {
        camera = index;
        const std::string n = std::to_string(index + 1);
        TCamera c;
        c.title = local->Value("34_1_" + n).value_or("");
        // Brightness and contrast default to 50 when missing or unparsable, and stored values are
        // clamped to the bar's 0..100.
        c.brightness = std::clamp(Number(local->Value("25_1_" + n), 50), 0, 100);
        c.contrast = std::clamp(Number(local->Value("26_1_" + n), 50), 0, 100);
        c.covert = Number(local->Value("23_1_" + n), 0) != 0;
        const int seq = Number(local->Value("24_1_" + n), -1);
        // A key past the list, or none, shows the page's own default.
        c.sequence = seq >= 0 && seq <= 10 ? seq : 3;
        cameraShown = cameraNow = c;
    }
    // Writes only the fields that changed since load or the last save. A field returned to its
    // default deletes the key instead of writing the default.
    void SaveCamera() {
        const std::string n = std::to_string(camera + 1);
        const TCamera& a = cameraShown;
        const TCamera& b = cameraNow;
        auto put = [&](const std::string& key, const std::string& was, const std::string& now,
                       bool isDefault) {
            // Comparing the text forms means a clamp that leaves the value as loaded writes
            // nothing.
            if (was != now) local->edits[key] = isDefault ? std::nullopt : std::optional(now);
        };
        // A value reads back without the spaces around it.
        if (a.title != b.title)
            local->edits["34_1_" + n] = b.title.empty() ? std::nullopt : std::optional(Trim(b.title));
        put("25_1_" + n, std::to_string(a.brightness), std::to_string(b.brightness), b.brightness == 50);
        put("26_1_" + n, std::to_string(a.contrast), std::to_string(b.contrast), b.contrast == 50);
        // Covert off is the default, so turning it off deletes the key.
        put("23_1_" + n, a.covert ? "1" : "0", b.covert ? "1" : "0", !b.covert);
        put("24_1_" + n, std::to_string(a.sequence), std::to_string(b.sequence), b.sequence == 3);
        // Makes the saved values the new baseline, so a second save without changes writes
        // nothing.
        cameraShown = cameraNow;
    }
    // Any nonzero stored value shows as the "close" radio.
    void LoadAlarm(int index) {
        camera = index;
        alarmShown = alarmNow = Number(local->Value("21_1_" + std::to_string(index + 1)), 0) != 0;
    }
    void SaveAlarm() {
        // Only a change is written: "close" stores "1" and "open" deletes the key.
        if (alarmShown != alarmNow)
            local->edits["21_1_" + std::to_string(camera + 1)] =
                alarmNow ? std::optional<std::string>("1") : std::nullopt;
    }
    // Key 27 holds the title and 62 the on/off switch. Items 63..68 are the six lists, in the
    // order of the lists array in StepSystem.
    void LoadSystem() {
        system.title = local->Value("27_1_1").value_or("");
        system.summer = Number(local->Value("62_1_1"), 0) != 0;
        static constexpr int kDefaults[] = {2, 4, 0, 9, 4, 0};
        static constexpr int kCounts[] = {12, 5, 7, 12, 5, 7};
        for (int i = 0; i < 6; ++i) {
            // A missing or unparsable key gives 0, which is out of range and so picks the default.
            const int stored = Number(local->Value(Format("%d_1_1", 63 + i)), 0);
            system.choices[static_cast<std::size_t>(i)] =
                stored >= 1 && stored <= kCounts[i] ? stored - 1 : kDefaults[i];
        }
        system.shownTitle = system.title;
        system.shownSummer = system.summer;
        system.shownChoices = system.choices;
    }
    // Must use the same defaults as LoadSystem. A list moved back to its default deletes the key,
    // and any other index is stored 1-based.
    void SaveSystem() {
        static constexpr int kDefaults[] = {2, 4, 0, 9, 4, 0};
        if (system.title != system.shownTitle) {
            // The title is stored in upper case and trimmed, so a typed "ab " is expected back as
            // "AB". An empty text deletes the key.
            std::string upper = system.title;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            local->edits["27_1_1"] = upper.empty() ? std::nullopt : std::optional(Trim(upper));
        }
        if (system.summer != system.shownSummer)
            local->edits["62_1_1"] = system.summer ? std::optional<std::string>("1") : std::nullopt;
        for (int i = 0; i < 6; ++i) {
            const int v = system.choices[static_cast<std::size_t>(i)];
            if (v != system.shownChoices[static_cast<std::size_t>(i)])
                local->edits[Format("%d_1_1", 63 + i)] =
                    v == kDefaults[i] ? std::nullopt : std::optional(std::to_string(v + 1));
        }
    }
    void LoadGrid() {
        for (int r = 0; r < 8; ++r)
            for (int h = 0; h < 24; ++h) {
                // Cell (r, h) is byte 4 + 24·r + h: row 1, hour 0 is byte 28. The schedule must
                // therefore hold at least 196 bytes.
                const int m = static_cast<signed char>(schedule[static_cast<std::size_t>(4 + 24 * r + h)]);
                // A byte outside 0..5, negative ones included after the signed-char cast, shows as
                // mode 0.
                grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(h)] = m >= 0 && m <= 5 ? m : 0;
            }
    }
    void SaveGrid() {
        // Writes all 192 cells back, leaving the 4 leading bytes and anything after the grid as
        // they were.
        for (int r = 0; r < 8; ++r)
            for (int h = 0; h < 24; ++h)
                schedule[static_cast<std::size_t>(4 + 24 * r + h)] =
                    static_cast<char>(grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(h)]);
    }
    void StartPass() {
        // Each pass starts its holidays and schedule from what the recorder holds and drops the
        // snapshots of the last pass.
        holidays = recHolidays;
        schedule = recSchedule;
        receivedHolidays.reset();
        receivedSchedule.reset();
        // The config is fetched again after an APPLY that did not get through, when the recorder
        // may already hold it, or when there is no client file yet. Otherwise the client keeps its
        // own config.ini.
        if (kept || refetch || !local) local = recConfig;
        refetch = false;
        // received is the copy that CANCEL restores and the base an unaccepted APPLY diffs
        // against; it is taken before the kept edits are replayed.
        received = local;
        // Replays what the unaccepted APPLY changed on top of the refetched file, so those edits
        // show again in this pass.
        if (kept) local->Apply(TIniModel::Changes(kept->first, kept->second));
        where = TWhere::Menu;
    }
    void LinkLost() {
        linkUp = false;
        where = TWhere::Closed;
    }
};

// ---- The rig ----

class SetupModel : public PagesRig, public ::testing::WithParamInterface<int> {
protected:
    // Creates the schedule, time table and calendar forms and starts the simulated recorder with
    // kConfig, once for the whole shard.
    void SetUp() override {
        PagesRig::SetUp();
        Application->CreateForm(frmSchedule);
        Application->CreateForm(frmTimeTable);
        Application->CreateForm(frmCalendar);
        sim_ = &StartRecorder(kConfig);
        AnswerYes();
    }

    void Run(std::uint32_t seed) {
        // Reseeding and rebuilding the model make a sequence depend only on its seed, apart from
        // the calendar's use of the current date.
        rng_.seed(seed);
        log_.str("");
        // The link state is read from the rig rather than assumed, because the recorder stays up
        // across sequences.
        model_ = TModel{};
        model_.recSchedule = recgen::DefaultScheduleDat();
        model_.linkUp = LinkUp();
        sim_->ClearFaults();
        // The recorder's files are reset to the originals, so each sequence's check compares
        // against kConfig and kHolidays with the model's edits.
        sim_->SetServedFile(QELFILE_CONFIG, kConfig);
        sim_->SetServedFile(QELFILE_SCHEDULE, model_.recSchedule);
        sim_->SetServedFile(QELFILE_HOLIDAY, kHolidays);
        // Removes the client's files and copies, so the first setup of the sequence fetches
        // everything.
        for (const char* name : {"config.ini", "temp_config.ini", "holiday.ini", "temp_holiday.ini",
                                 "schedule.dat", "temp_schedule.dat"})
            std::filesystem::remove(HomeFile(name));
        std::filesystem::remove_all(HomeFile("Unapplied"));
        // Each sequence runs 6 to 25 steps and stops at the first failure, so the log ends at the
        // failing step.
        const int steps = 6 + Pick(20);
        for (int i = 0; i < steps && !HasFailure(); ++i)
            Step();
        // The files are checked before leaving, so CANCELs on the way out cannot hide a
        // difference.
        Check();
        // The next sequence starts from a closed pass, left as a user leaves it.
        for (int i = 0; i < 8 && model_.where != TWhere::Closed && !HasFailure(); ++i)
            Leave();
        EXPECT_EQ(model_.where, TWhere::Closed);
        // On any failure the log of steps and the client's debug lines are attached once, at the
        // end of the sequence.
        if (HasFailure()) {
            std::string debug;
            for (const std::string& line : DebugLines())
                debug += line + "; ";
            ADD_FAILURE() << "the steps: " << log_.str() << "\nthe client's debug list: " << debug;
        }
    }

private:
    // Uniform in 0..n-1 up to modulo bias; n must be positive.
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }
    int Direction() { return Chance(50) ? 1 : -1; }
    void Note(const std::string& what) { log_ << what << "; "; }

    // A radio or button pressed with the mouse, or the space key on it.
    void Press(TControl* control) {
        if (Chance(70))
            form_testing::Click(control);
        else
            form_testing::PressKey(control, VK_SPACE, TShiftState(), " ");
    }
    // A drop-down list one entry down or up; false when it was at the end.
    bool Step(TComboBox* list, int up) {
        // An unchanged index means the key hit the first or last entry or was ignored, and the
        // caller then leaves the model alone.
        const int before = list->ItemIndex();
        form_testing::PressKey(list, up > 0 ? VK_DOWN : VK_UP);
        return list->ItemIndex() != before;
    }
    void TypeTitle(TEdit* edit, std::string& title) {
        // sizeof counts the terminating null, hence the minus one when picking.
        static const char kKeys[] = "abcXYZ019 .-_#";
        // Zero to eleven characters, so an empty title comes up too.
        std::string text;
        for (int n = Pick(12); n > 0; --n)
            text += kKeys[Pick(static_cast<int>(sizeof kKeys - 1))];
        Note("type \"" + text + "\"");
        // The field is cleared three ways before typing, and the new text must replace the old
        // whatever the field does with each.
        form_testing::TypeText(edit, "");
        form_testing::PressKey(edit, 'A', TShiftState{ssCtrl}, "\x01");
        form_testing::PressKey(edit, VK_BACK, TShiftState(), "\b");
        for (const char c : text) {
            // "#" as a keyboard gives it: shift and 3.
            if (c == '#')
                form_testing::PressKey(edit, '3', TShiftState{ssShift}, "#");
            else
                form_testing::TypeText(edit, std::string(1, c));
        }
        // The model expects every '#' to be dropped and the text cut at the field's MaxLength. The
        // check after the step compares this with the control's Text.
        std::string kept;
        for (char c : text)
            if (c != '#' && static_cast<int>(kept.size()) < edit->MaxLength()) kept += c;
        title = kept;
    }

    // Faults for the uploads of one action; silence runs its time out on a fake tick.
    TReply ChooseReply(bool apply) {
        const TReply r = static_cast<TReply>(Pick(apply ? 7 : 4));
        const TReply reply = Chance(50) ? TReply::Accept : r;
        recsim::SimFaults f;
        switch (reply) {
        // The three upload faults act on NETCMD_FILE and the three *121 faults act on
        // NETCMD_APPLY: a refusal result, no answer, or the recorder closing the link on that
        // command.
        case TReply::Refuse:
            f.replies[NETCMD_FILE].result = 0;
            break;
        case TReply::Silent:
            f.replies[NETCMD_FILE].silent = true;
            break;
        case TReply::Drop:
            f.closeOnCommand = NETCMD_FILE;
            break;
        case TReply::Refuse121:
            f.replies[NETCMD_APPLY].result = 2;
            break;
        case TReply::Silent121:
            f.replies[NETCMD_APPLY].silent = true;
            break;
        case TReply::Drop121:
            f.closeOnCommand = NETCMD_APPLY;
            break;
        case TReply::Accept:
            break;
        }
        // Set before the action, so every upload that action makes meets the same fault.
        sim_->SetFaults(f);
        Note(Format("reply %d", static_cast<int>(reply)));
        return reply;
    }
    template <class Action>
    void WithReply(TReply reply, Action action) {
        // A silent reply runs under a fake tick, so the client's wait for an answer times out
        // without real waiting. The tick object is scoped to the action.
        if (reply == TReply::Silent || reply == TReply::Silent121) {
            testing_support::FakeTick tick(1000, 50);
            action();
        } else {
            action();
        }
        // Faults are cleared after each action, so the next one starts from a recorder that
        // answers.
        sim_->ClearFaults();
        if (reply == TReply::Drop || reply == TReply::Drop121) {
            // After a drop the rig waits for the client to notice the closed link and processes
            // its events, so the next step sees the link down.
            PumpReal([this] { return !LinkUp(); });
            form_testing::ProcessEvents();
        }
    }

    void Step();
    // One step back towards the closed pass: CANCEL or PREV of the window on top.
    void Leave();
    void StepMenu();
    void StepSystem();
    void StepDevice();
    void StepCamera();
    void StepAlarm();
    void StepRecord();
    void StepSchedule();
    void StepTimeTable();
    void StepCalendar();
    void RecordRadio();
    void CheckRecordShown();
    void Check();

    recsim::RecSim* sim_ = nullptr;
    std::mt19937 rng_;
    TModel model_;
    std::ostringstream log_;
};

// Dispatches on the model's page, and each handler moves the model's page along with the UI.
void SetupModel::Step() {
    TModel& m = model_;
    switch (m.where) {
    case TWhere::Closed:
        Note("setup");
        // After a drop the rig logs in again before setup.
        if (!LinkUp()) {
            LogIn(*sim_);
            ASSERT_TRUE(LinkUp());
            m.linkUp = true;
            // The model forgets the client's config.ini on log-in, so StartPass fetches it again.
            m.local.reset(); // the log-in deletes it
        }
        FrmMain->BtnSetup->OnClick(FrmMain->BtnSetup);
        ASSERT_TRUE(frmMenu->Visible());
        // StartPass runs after the setup button, once the menu is up, so the model's pass starts
        // from what the recorder holds at that point.
        m.StartPass();
        return;
    case TWhere::Menu:
        return StepMenu();
    case TWhere::System:
        return StepSystem();
    case TWhere::Device:
        return StepDevice();
    case TWhere::Camera:
        return StepCamera();
    case TWhere::Alarm:
        return StepAlarm();
    case TWhere::Record:
        return StepRecord();
    case TWhere::Schedule:
        return StepSchedule();
    case TWhere::TimeTable:
        return StepTimeTable();
    case TWhere::Calendar:
        return StepCalendar();
    }
}

void SetupModel::StepMenu() {
    TModel& m = model_;
    // Out of ten: system 2, device 2, record 3, APPLY 2, CANCEL 1.
    const int what = Pick(10);
    if (what < 2) {
        Note("system");
        form_testing::Click(frmMenu->btnSystem);
        m.LoadSystem();
        m.where = TWhere::System;
    } else if (what < 4) {
        Note("device");
        form_testing::Click(frmMenu->btnDevice);
        m.where = TWhere::Device;
    } else if (what < 7) {
        Note("record");
        form_testing::Click(frmMenu->btnRecord);
        m.record.Load(*m.local);
        m.recordLoaded = m.record;
        m.scheduleOn = m.record.Page(5) != 0;
        m.where = TWhere::Record;
    } else if (what < 9) {
        Note("APPLY");
        const TReply reply = ChooseReply(true);
        WithReply(reply, [] { form_testing::Click(frmMenu->btnOk); });
        // The pair is kept before looking at the reply. An accepted APPLY clears it below, and any
        // other reply leaves it for StartPass to replay.
        m.kept = std::make_pair(*m.received, *m.local);
        // The config upload counts as taken when it was answered: either everything was accepted
        // or only the apply command failed. The recorder's config then becomes the client's.
        const bool taken = reply == TReply::Accept || reply == TReply::Refuse121 ||
                           reply == TReply::Silent121 || reply == TReply::Drop121;
        if (taken) m.recConfig = *m.local;
        if (reply == TReply::Accept) {
            m.received.reset();
            m.kept.reset();
            m.where = TWhere::Closed;
        } else {
            m.refetch = true;
        }
        // A dropped link ends the pass whichever command the drop came on.
        if (reply == TReply::Drop || reply == TReply::Drop121) {
            m.LinkLost();
        }
    } else {
        Leave();
    }
}

void SetupModel::StepSystem() {
    TModel::TSystem& s = model_.system;
    // Order matches items 63..68 in LoadSystem and SaveSystem.
    TComboBox* lists[] = {frmSystem->cmbStart_m, frmSystem->cmbStart_w, frmSystem->cmbStart_d,
                          frmSystem->cmbEnd_m,   frmSystem->cmbEnd_w,   frmSystem->cmbEnd_d};
    const int what = Pick(10);
    if (what < 2) {
        TypeTitle(frmSystem->edtTitle, s.title);
    } else if (what < 4) {
        const bool on = Chance(50);
        Note(on ? "summer on" : "summer off");
        Press(on ? frmSystem->rbtOn : frmSystem->rbtOff);
        s.summer = on;
    } else if (what < 7) {
        const int i = Pick(6);
        const int up = Direction();
        Note(Format("list %d %+d", i, up));
        // A disabled list, or one already at its end, leaves the model unchanged.
        if (lists[i]->Enabled() && Step(lists[i], up)) s.choices[static_cast<std::size_t>(i)] += up;
    } else if (what < 9) {
        Note("system OK");
        // OK saves only the fields changed since the page opened; CANCEL, in Leave, saves nothing.
        form_testing::Click(frmSystem->btnOk);
        model_.SaveSystem();
        model_.where = TWhere::Menu;
    } else {
        return Leave();
    }
    // After every step except CANCEL, which returns early, the title field must show what the
    // model typed.
    EXPECT_EQ(frmSystem->edtTitle->Text(), s.title);
}

void SetupModel::StepDevice() {
    // Out of eight: camera 3, alarm 3, PREV 1, CANCEL 1.
    const int what = Pick(8);
    if (what < 3) {
        Note("camera");
        form_testing::Click(frmDevice->btnCamera);
        // Both pages open on the first camera.
        model_.LoadCamera(0);
        model_.where = TWhere::Camera;
    } else if (what < 6) {
        Note("alarm");
        form_testing::Click(frmDevice->btnAlarm);
        model_.LoadAlarm(0);
        model_.where = TWhere::Alarm;
    } else if (what == 6) {
        Note("device PREV");
        form_testing::Click(frmDevice->btnPrev);
        model_.where = TWhere::Menu;
    } else {
        Leave();
    }
}

void SetupModel::StepCamera() {
    TModel& m = model_;
    TModel::TCamera& c = m.cameraNow;
    const int what = Pick(12);
    if (what < 3) {
        const int up = Direction();
        Note(Format("camera %+d", up));
        // Switching cameras first saves the one shown, so its edits reach local, then loads the
        // next; the index moves with the list.
        if (Step(frmCamera->cmbCam, up)) {
            m.SaveCamera();
            m.LoadCamera(m.camera + up);
        }
    } else if (what < 5) {
        TypeTitle(frmCamera->edtTitle, c.title);
    } else if (what < 7) {
        const bool bright = Chance(50);
        const int clicks = 1 + Pick(25);
        const int up = Direction();
        Note(Format("%s %+d x%d", bright ? "brightness" : "contrast", up, clicks));
        TScrollBar* bar = bright ? frmCamera->scbBri : frmCamera->scbCon;
        int& value = bright ? c.brightness : c.contrast;
        // On the bar's arrows.
        const TPoint arrow{up > 0 ? bar->Width() - 3 : 2, bar->Height() / 2};
        for (int k = 0; k < clicks; ++k) {
            form_testing::Click(bar, arrow);
            value = std::clamp(value + up * bar->SmallChange(), 0, 100);
        }
    } else if (what < 8) {
        c.covert = Chance(50);
        Note(c.covert ? "covert on" : "covert off");
        Press(c.covert ? frmCamera->rbtCovertOn : frmCamera->rbtCovertOff);
    } else if (what < 9) {
        const int up = Direction();
        Note(Format("sequence %+d", up));
        if (Step(frmCamera->cmbSeq, up)) c.sequence += up;
    } else if (what < 11) {
        Note("camera PREV");
        form_testing::Click(frmCamera->btnPrev);
        // PREV saves the shown camera, and CANCEL, in Leave, does not.
        m.SaveCamera();
        m.where = TWhere::Device;
    } else {
        Leave();
    }
    // The controls are checked only while the page stays open. Covert is not among the checks.
    if (m.where == TWhere::Camera) {
        EXPECT_EQ(frmCamera->edtTitle->Text(), c.title);
        EXPECT_EQ(frmCamera->scbBri->Position(), c.brightness);
        EXPECT_EQ(frmCamera->scbCon->Position(), c.contrast);
        EXPECT_EQ(frmCamera->cmbSeq->ItemIndex(), c.sequence);
    }
}

void SetupModel::StepAlarm() {
    TModel& m = model_;
    const int what = Pick(8);
    if (what < 3) {
        const int up = Direction();
        Note(Format("alarm camera %+d", up));
        // The same save-then-load as the camera list, over the shared camera index.
        if (Step(frmAlarm->cmbCam, up)) {
            m.SaveAlarm();
            m.LoadAlarm(m.camera + up);
        }
    } else if (what < 6) {
        m.alarmNow = Chance(50);
        Note(m.alarmNow ? "normal close" : "normal open");
        Press(m.alarmNow ? frmAlarm->rbtClose : frmAlarm->rbtOpen);
    } else if (what < 7) {
        Note("alarm PREV");
        form_testing::Click(frmAlarm->btnPrev);
        // PREV saves the alarm setting, and CANCEL, in Leave, discards it.
        m.SaveAlarm();
        m.where = TWhere::Device;
    } else {
        Leave();
    }
    if (m.where == TWhere::Alarm) {
        EXPECT_EQ(frmAlarm->rbtClose->Checked(), m.alarmNow);
    }
}

void SetupModel::RecordRadio() {
    TfrmRecord2* p = frmRecord2;
    TRecordModel& r = model_.record;
    // One radio: the item it sets, the value it sets, and whether the item is per group rather
    // than per channel.
    struct TRadio {
        TRadioButton* control;
        int item; // 0: a rule of its own below
        int value;
        bool group;
    };
    const TRadio radios[] = {
        {p->rbtLow, 8, 0, false},
        {p->rbtMed, 8, 1, false},
        {p->rbtHigh, 8, 2, false},
        {p->rbtSuper, 8, 3, false},
        {p->rbtLow_e, 12, 0, false},
        {p->rbtSuper_e, 12, 3, false},
        {p->rbtRecordOn, 41, 1, false},
        {p->rbtRecordOff, 41, 0, false},
        {p->rbtNetworkOn, 42, 1, false},
        {p->rbtNetworkOff, 42, 0, false},
        {p->rbtRecordOn_e, 43, 1, false},
        {p->rbtRecordOff_e, 43, 0, false},
        {p->rbtNetworkOn_e, 44, 1, false},
        {p->rbtNetworkOff_e, 44, 0, false},
        {p->rbtMotionOn_e, 15, 1, false},
        {p->rbtMotionOff_e, 15, 0, false},
        {p->rbtAlarmInOn_e, 16, 1, false},
        {p->rbtAlarmInOff_e, 16, 0, false},
        {p->rbtM_AlarmOutOn_e, 18, 1, false},
        {p->rbtM_AlarmOutOff_e, 18, 0, false},
        {p->rbtAlarmOutOn_e, 19, 1, false},
        {p->rbtAlarmOutOff_e, 19, 0, false},
        {p->rbtVoiceOn, 9, 1, true},
        {p->rbtVoiceOff, 9, 0, true},
        {p->rbtVoiceOff_e, 38, 0, true},
        {p->rbtVoiceOn_e, 38, 1, true},
        {p->rbt320, 6, 0, true},
        {p->rbt720, 6, 1, true},
        {p->rbtOverOn, 2, 1, true},
        {p->rbtOverOff, 2, 0, true},
        {p->rbtBackupOn, 60, 1, true},
        {p->rbtBackupEvent, 60, 2, true},
        {p->rbtBackupOff, 60, 0, true},
        {p->rbtHdd, 57, 0, true},
        {p->rbtCf, 57, 1, true},
    };
    // Picks one of the table's radios uniformly.
    const TRadio& radio = radios[Pick(static_cast<int>(std::size(radios)))];
    Note("radio " + radio.control->Name());
    // A disabled radio is noted but changes nothing in the model.
    if (!radio.control->Enabled()) return;
    Press(radio.control);
    // Items 2, 60 and 57 are page-wide whatever their group flag says; items flagged group use the
    // group's first channel, and the rest use the shown channel.
    const bool page = radio.item == 2 || radio.item == 60 || radio.item == 57;
    int& value = page ? r.Page(radio.item) : radio.group ? r.Group(radio.item) : r.Here(radio.item);
    // Selecting the radio already on changes nothing, so the dependent rules below run only on a
    // real change.
    if (value == radio.value) return;
    value = radio.value;
    switch (radio.item) {
    // Items 41 and 42 are never both off: turning one off while the other is off turns the other
    // on.
    case 41:
        if (radio.value == 0 && r.Here(42) == 0) r.Here(42) = 1;
        break;
    case 42:
        if (radio.value == 0 && r.Here(41) == 0) r.Here(41) = 1;
        break;
    // With both 15 and 16 off, 43 is turned off too, which Texts then writes as a deletion.
    case 15:
    case 16:
        if (radio.value == 0 && r.Here(radio.item == 15 ? 16 : 15) == 0) r.Here(43) = 0;
        break;
    // Item 10 of the group follows item 6.
    case 6:
        r.Group(10) = radio.value;
        break;
    // Choosing 57 = 1 also turns page item 60 off.
    case 57:
        if (radio.value == 1) r.Page(60) = 0;
        break;
    }
}

void SetupModel::StepRecord() {
    TModel& m = model_;
    TfrmRecord2* p = frmRecord2;
    TRecordModel& r = m.record;
    // One channel tab control per group, indexed by the shown group.
    const std::array<TPageControl*, 5> channelTabs{p->PageControl2, p->PageControl3, p->PageControl4,
                                                   p->PageControl5, p->PageControl6};
    // Out of twenty: radio 9, next channel 2, next group 1, current group 1, pre-record or
    // duration 2, schedule 1, OK 3, CANCEL 1.
    const int what = Pick(20);
    if (what < 9) {
        RecordRadio();
    } else if (what < 11) {
        Note("next channel");
        form_testing::PressKey(channelTabs[static_cast<std::size_t>(r.group)], VK_TAB, TShiftState{ssCtrl});
        // Ctrl+Tab on the group's channel tabs wraps from channel 4 to channel 1.
        r.channel = (r.channel + 1) % 4;
    } else if (what < 12) {
        Note("next group");
        form_testing::PressKey(p->PageControl1, VK_TAB, TShiftState{ssCtrl});
        // Ctrl+Tab on the group tabs wraps from group 5 to group 1 and shows the new group's first
        // channel.
        r.group = (r.group + 1) % 5;
        r.channel = 0;
    } else if (what < 13) {
        const int up = Direction();
        Note(Format("current group %+d", up));
        // Moving the current-group list also shows that group, on its first channel.
        if (Step(p->cmbCur_group, up)) {
            r.currentGroup += up;
            r.group = r.currentGroup;
            r.channel = 0;
        }
    } else if (what < 15) {
        const bool pre = Chance(50);
        const int up = Direction();
        Note(Format("%s %+d", pre ? "pre-record" : "duration", up));
        TComboBox* list = pre ? p->cmbPre_rec_e : p->cmbDuration_e;
        // Pre-record is per group (item 13) and duration per channel (item 14). Both move only
        // when the list is enabled and not at its end.
        if (list->Enabled() && Step(list, up)) (pre ? r.Group(13) : r.Here(14)) += up;
    } else if (what < 16) {
        Note("schedule");
        form_testing::Click(p->btnSchedule);
        m.where = TWhere::Schedule;
    } else if (what < 19) {
        Note("record OK");
        const TReply reply = ChooseReply(false);
        WithReply(reply, [p] { form_testing::Click(p->btnOk); });
        // The schedule page's switch is stored in 5_1_1 before diffing, so it goes out with this
        // OK.
        r.values["5_1_1"] = m.scheduleOn ? 1 : 0;
        // The client's config takes the record edits whatever the reply, and the menu's APPLY is
        // what sends them on.
        m.local->Apply(r.Changes(m.recordLoaded));
        // The new baseline makes the next OK send only what changed after this one; its
        // loadedGroup is the group just written.
        m.recordLoaded = r;
        m.recordLoaded.loadedGroup = r.currentGroup;
        // Only an accepted OK makes the recorder hold the pass's holidays and schedule and closes
        // the page. Every other reply stays on the record page.
        if (reply == TReply::Accept) {
            m.recHolidays = m.holidays;
            m.recSchedule = m.schedule;
            m.receivedHolidays.reset();
            m.receivedSchedule.reset();
            m.where = TWhere::Menu;
        } else if (reply == TReply::Drop) {
            m.LinkLost();
        }
    } else {
        Leave();
    }
    // While the page stays open, its controls must match the model after every step.
    if (m.where == TWhere::Record) CheckRecordShown();
}

// The radios of the shown channel show the model's table: what OK will write.
void SetupModel::CheckRecordShown() {
    TfrmRecord2* p = frmRecord2;
    TRecordModel& r = model_.record;
    EXPECT_EQ(p->ShownGroup, r.group);
    EXPECT_EQ(p->ShownChannel, r.channel);
    const std::array<TRadioButton*, 4> quality{p->rbtLow, p->rbtMed, p->rbtHigh, p->rbtSuper};
    // The quality index 0..3 picks which of the four radios must be checked; Load keeps item 8 in
    // that range.
    EXPECT_TRUE(quality[static_cast<std::size_t>(r.Here(8))]->Checked());
    EXPECT_EQ(p->rbtRecordOn->Checked(), r.Here(41) != 0);
    EXPECT_EQ(p->rbtNetworkOn->Checked(), r.Here(42) != 0);
    EXPECT_EQ(p->rbtRecordOn_e->Checked(), r.Here(43) != 0);
    EXPECT_EQ(p->rbtMotionOn_e->Checked(), r.Here(15) != 0);
    EXPECT_EQ(p->rbtAlarmInOn_e->Checked(), r.Here(16) != 0);
    EXPECT_EQ(p->rbtCf->Checked(), r.Page(57) != 0);
    EXPECT_EQ(p->rbt720->Checked(), r.Group(6) != 0);
    EXPECT_EQ(p->cmbDuration_e->ItemIndex(), r.Here(14));
    EXPECT_EQ(p->cmbPre_rec_e->ItemIndex(), r.Group(13));
}

void SetupModel::StepSchedule() {
    TModel& m = model_;
    const int what = Pick(10);
    if (what < 3) {
        // Sixty percent of presses turn the schedule on.
        const bool on = Chance(60);
        Note(on ? "schedule on" : "schedule off");
        Press(on ? frmSchedule->rbtOn : frmSchedule->rbtOff);
        m.scheduleOn = on;
    } else if (what < 6) {
        Note("time table");
        // A disabled button is noted only, and the model stays on the schedule page.
        if (!frmSchedule->btnTime_Table->Enabled()) return;
        form_testing::Click(frmSchedule->btnTime_Table);
        // Only the first visit in a record visit takes the snapshot, so record CANCEL goes back to
        // the schedule as it was before any time-table edit.
        if (!m.receivedSchedule) m.receivedSchedule = m.schedule;
        // The grid is loaded on each visit, from the schedule as the last PREV left it.
        m.LoadGrid();
        m.where = TWhere::TimeTable;
    } else if (what < 8) {
        Note("holidays");
        if (!frmSchedule->btnHoliday->Enabled()) return;
        form_testing::Click(frmSchedule->btnHoliday);
        // Same first-visit snapshot of the holidays, for record CANCEL.
        if (!m.receivedHolidays) m.receivedHolidays = m.holidays;
        m.where = TWhere::Calendar;
    } else {
        Leave();
    }
}

void SetupModel::StepTimeTable() {
    TModel& m = model_;
    // Modes cycle 0..5: up wraps 5 to 0, and a left click below steps down, wrapping 0 to 5.
    auto stepUp = [](int mode) { return mode == 5 ? 0 : mode + 1; };
    const int what = Pick(10);
    if (what < 5) {
        const int hour = Pick(24), row = Pick(8);
        const bool left = Chance(50);
        Note(Format("cell %d %d %s", hour, row, left ? "left" : "right"));
        TStringGrid* grid = frmTimeTable->StringGrid;
        // Clicks the centre of the cell, with the column as the hour and the row as the day.
        const TRect rect = grid->CellRect(hour, row);
        const TPoint at{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
        form_testing::MouseMove(grid, at);
        form_testing::MouseDown(grid, left ? mbLeft : mbRight, at);
        form_testing::MouseUp(grid, left ? mbLeft : mbRight, at);
        int& mode = m.grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(hour)];
        // A left click steps down and a right click steps up, so the same cell at mode 0 goes to 5
        // or to 1.
        mode = left ? (mode == 0 ? 5 : mode - 1) : stepUp(mode);
    } else if (what < 7) {
        const int row = Pick(8);
        Note(Format("row %d", row));
        // One button per row, in grid order; the eighth is the holiday row.
        TButton* rows[] = {frmTimeTable->btnMon, frmTimeTable->btnTue, frmTimeTable->btnWed,
                           frmTimeTable->btnThu, frmTimeTable->btnFri, frmTimeTable->btnSat,
                           frmTimeTable->BbtSun, frmTimeTable->btnHol};
        form_testing::Click(rows[row]);
        auto& cells = m.grid[static_cast<std::size_t>(row)];
        // A row button sets the whole row to one step up from its first cell: [3, 0, …] becomes
        // all 4.
        cells.fill(stepUp(cells[0]));
    } else if (what < 9) {
        const int hour = Pick(24);
        Note(Format("hour %d", hour));
        // The hour buttons are found by the name "Button" followed by the hour.
        form_testing::Click(form_testing::FindControlByName(frmTimeTable, "Button" + std::to_string(hour)));
        // An hour button sets all eight rows of that hour to one step up from row 0's cell.
        const int mode = stepUp(m.grid[0][static_cast<std::size_t>(hour)]);
        for (auto& cells : m.grid)
            cells[static_cast<std::size_t>(hour)] = mode;
    } else {
        Leave();
    }
}

void SetupModel::Leave() {
    TModel& m = model_;
    switch (m.where) {
    case TWhere::Closed:
        return;
    case TWhere::Menu:
        Note("CANCEL");
        form_testing::Click(frmMenu->btnCancel);
        // CANCEL puts back the client's config as it was when the pass started and drops any kept
        // APPLY edits. refetch, if set, still makes the next pass fetch the file again.
        m.local = m.received;
        m.received.reset();
        m.kept.reset();
        m.where = TWhere::Closed;
        return;
    case TWhere::System:
        Note("system CANCEL");
        form_testing::Click(frmSystem->btnCancel);
        m.where = TWhere::Menu;
        return;
    case TWhere::Device:
        Note("device CANCEL");
        form_testing::Click(frmDevice->btnCancel);
        m.where = TWhere::Menu;
        return;
    case TWhere::Camera:
        Note("camera CANCEL");
        form_testing::Click(frmCamera->btnCancel);
        m.where = TWhere::Device;
        return;
    case TWhere::Alarm:
        Note("alarm CANCEL");
        form_testing::Click(frmAlarm->btnCancel);
        m.where = TWhere::Device;
        return;
    case TWhere::Record:
        Note("record CANCEL");
        form_testing::Click(frmRecord2->btnCancel);
        // Record CANCEL restores the holidays and schedule taken when those pages were first
        // opened. Record edits already in local are not undone here.
        if (m.receivedHolidays) m.holidays = *m.receivedHolidays;
        if (m.receivedSchedule) m.schedule = *m.receivedSchedule;
        m.receivedHolidays.reset();
        m.receivedSchedule.reset();
        m.where = TWhere::Menu;
        return;
    case TWhere::Schedule:
        Note("schedule PREV");
        form_testing::Click(frmSchedule->btnPrev);
        m.where = TWhere::Record;
        return;
    case TWhere::TimeTable:
        Note("time table PREV");
        form_testing::Click(frmTimeTable->btnPrev);
        // PREV keeps the grid edits in the pass's schedule; no other way off the time table
        // exists.
        m.SaveGrid();
        m.where = TWhere::Schedule;
        return;
    case TWhere::Calendar:
        Note("calendar back");
        // The calendar's way back is btnLive, and it keeps the toggles, which were already made in
        // the model.
        form_testing::Click(frmCalendar->btnLive);
        m.where = TWhere::Schedule;
        return;
    }
}

void SetupModel::StepCalendar() {
    TModel& m = model_;
    // A quarter of the calendar steps leave; the rest toggle one day of the current month.
    if (Chance(25)) return Leave();
    // The real local date decides the month, so the keys touched depend on when the test runs.
    const SYSTEMTIME now = GetLocalTime();
    const int days = TfrmCalendar::DaysInMonth(now.wYear, now.wMonth);
    const int day = 1 + Pick(days);
    Note(Format("day %d", day));
    // Cells run in weekday order from the month's first weekday: a first weekday of 3 and day 1
    // give PaintBox3.
    const int cell = TfrmCalendar::FirstWeekday(now.wYear, now.wMonth) + day - 1;
    form_testing::Click(form_testing::FindControlByName(frmCalendar, "PaintBox" + std::to_string(cell)));
    const std::string key = Format("54_%d_%d", now.wMonth, day);
    // Any nonzero value counts as marked. A click on a marked day deletes its key, and a click on
    // an unmarked one writes "1".
    const bool marked = Number(m.holidays.Value(key), 0) != 0;
    m.holidays.edits[key] = marked ? std::nullopt : std::optional<std::string>("1");
}

void SetupModel::Check() {
    const TModel& m = model_;
    // The recorder's config and holidays must be the originals with the model's recorder-side
    // edits, and its schedule must match exactly.
    EXPECT_TRUE(SameFile(*sim_->ServedFile(QELFILE_CONFIG), kConfig, "config", m.recConfig.edits));
    EXPECT_TRUE(SameFile(*sim_->ServedFile(QELFILE_HOLIDAY), kHolidays, "holiday", m.recHolidays.edits));
    EXPECT_EQ(*sim_->ServedFile(QELFILE_SCHEDULE), m.recSchedule);
    // Without a client copy in the model, such as after a log-in, there is no config.ini to check.
    if (m.local) {
        EXPECT_TRUE(SameFile(ProgramFile("config.ini"), kConfig, "config", m.local->edits));
    }
}

TEST_P(SetupModel, RecorderHoldsTheEditsItTook) {
    if (const char* one = std::getenv("HARBEK_SETUP_MODEL_SEED")) {
        // A seed from the environment runs once, on shard 0; the other shards skip.
        if (GetParam() != 0) GTEST_SKIP();
        // An unparsable value becomes seed 0.
        const auto seed = static_cast<std::uint32_t>(std::strtoul(one, nullptr, 10));
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Run(seed);
        return;
    }
    constexpr std::uint32_t kSequences = 75;
    for (std::uint32_t n = 0; n < kSequences && !HasFailure(); ++n) {
        // Each shard runs 75 consecutive seeds from param·75 + 1: shard 0 runs 1..75 and shard 3
        // runs 226..300. The shard stops at its first failing seed.
        const std::uint32_t seed = static_cast<std::uint32_t>(GetParam()) * kSequences + n + 1;
        SCOPED_TRACE(testing::Message() << "seed " << seed << " (HARBEK_SETUP_MODEL_SEED=" << seed << ")");
        Run(seed);
    }
}

// Four shards cover seeds 1 to 300.
INSTANTIATE_TEST_SUITE_P(Shards, SetupModel, ::testing::Range(0, 4));

} // namespace
} // namespace setup_test

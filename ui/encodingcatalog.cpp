/*
 * Builds the grouped encoding list once per process. A fixed table of regions and iconv names is
 * filtered to the names iconv_open accepts. Then an "Other" group collects every module name in
 * glibc's gconv-modules configuration that no region already offers. A set of upper-cased names,
 * extended with the module each offered name is an alias of, keeps any encoding from appearing
 * twice. encodingCatalog keeps the result in a function-local static, so the file scan and the
 * iconv probing run only on the first call.
 */
#include "ui/encodingcatalog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <map>
#include <set>
#include <sstream>

namespace vorka {

namespace {

struct Region {
    const char *title;
    std::vector<const char *> names;
};

// The common code pages of each region first: those of Windows, then ISO, then DOS and Mac.
const std::vector<Region> &regions()
{
    // A name this system's iconv cannot open is dropped by build(), and so is a region left empty,
    // so the table may list code pages a given system lacks.
    static const std::vector<Region> all = {
        {"Unicode", {"UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE", "UTF-7"}},
        {"Western European",
         {"WINDOWS-1252", "ISO-8859-1", "ISO-8859-15", "IBM850", "IBM437", "CP858", "MACINTOSH", "ISO-8859-14", "ISO-8859-3"}},
        {"Central European", {"WINDOWS-1250", "ISO-8859-2", "IBM852", "ISO-8859-16", "MAC-CENTRALEUROPE"}},
        {"Cyrillic",
         {"WINDOWS-1251", "KOI8-R", "KOI8-U", "ISO-8859-5", "IBM866", "MAC-CYRILLIC", "KOI8-RU", "IBM855", "CP1125", "PT154",
          "RK1048", "KOI8-T"}},
        {"Greek", {"WINDOWS-1253", "ISO-8859-7", "CP737", "IBM869"}},
        {"Turkish", {"WINDOWS-1254", "ISO-8859-9", "IBM857"}},
        {"Hebrew", {"WINDOWS-1255", "ISO-8859-8", "IBM862"}},
        {"Arabic", {"WINDOWS-1256", "ISO-8859-6", "IBM864"}},
        {"Baltic and Nordic", {"WINDOWS-1257", "ISO-8859-13", "ISO-8859-4", "IBM775", "ISO-8859-10", "IBM865", "IBM861"}},
        {"Vietnamese", {"WINDOWS-1258", "TCVN5712-1", "VISCII"}},
        {"Thai", {"WINDOWS-874", "TIS-620", "ISO-8859-11"}},
        {"Japanese", {"SHIFT_JIS", "CP932", "EUC-JP", "ISO-2022-JP", "SHIFT_JISX0213", "EUC-JISX0213", "ISO-2022-JP-3"}},
        {"Chinese, simplified", {"GB18030", "GBK", "GB2312", "ISO-2022-CN"}},
        {"Chinese, traditional", {"BIG5", "BIG5-HKSCS", "CP950", "EUC-TW"}},
        {"Korean", {"EUC-KR", "CP949", "JOHAB", "ISO-2022-KR"}},
        {"Armenian and Georgian", {"ARMSCII-8", "GEORGIAN-PS", "GEORGIAN-ACADEMY"}},
    };
    return all;
}

std::string upper(std::string name)
{
    // The char goes through unsigned char because passing a negative value to std::toupper is
    // undefined.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

bool iconvOpens(const char *name)
{
    // Asks for a conversion from the name into UTF-8. Failure is the (iconv_t)-1 sentinel; a
    // descriptor that did open is closed at once, since only the answer is wanted.
    iconv_t probe = iconv_open("UTF-8", name);
    if (probe == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(probe);
    return true;
}

std::string withoutSlashes(std::string name)
{
    // Configuration names end in slashes, so "ISO-8859-1//" becomes "ISO-8859-1"; a name made only
    // of slashes becomes empty.
    while (!name.empty() && name.back() == '/')
        name.pop_back();
    return name;
}

// glibc's conversion modules, from its configuration where it is on this system (none
// elsewhere): their names ("module FROM// TO// FILE COST" lines) and the other names they go by
// ("alias NAME// MODULE//").
struct Modules {
    std::set<std::string> names;
    std::map<std::string, std::string> aliases;
};

Modules readModules()
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    // Looks one level into each root: an entry named gconv is used itself, any other gets "/gconv"
    // appended. The error_code overloads make a missing directory yield nothing instead of
    // throwing.
    for (const fs::path root : {"/usr/lib", "/usr/lib64", "/lib"}) {
        for (const auto &entry : fs::directory_iterator(root, error)) {
            const fs::path folder = entry.path().filename() == "gconv" ? entry.path() : entry.path() / "gconv";
            if (fs::is_regular_file(folder / "gconv-modules", error))
                files.push_back(folder / "gconv-modules");
            for (const auto &conf : fs::directory_iterator(folder / "gconv-modules.d", error))
                files.push_back(conf.path());
        }
    }
    Modules modules;
    for (const fs::path &file : files) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string kind, first, second;
            // A line needs at least three words; one whose first word is neither alias nor module,
            // such as a comment, is skipped below.
            if (!(words >> kind >> first >> second))
                continue;
            if (kind == "alias") {
                // emplace keeps the first alias read for a name, so a later file cannot change it.
                modules.aliases.emplace(withoutSlashes(first), withoutSlashes(second));
                continue;
            }
            if (kind != "module")
                continue;
            // Both the source and the target of a module line count as names, except empty ones
            // and INTERNAL.
            for (const std::string &name : {withoutSlashes(first), withoutSlashes(second)}) {
                if (!name.empty() && name != "INTERNAL")
                    modules.names.insert(name);
            }
        }
    }
    return modules;
}

std::vector<EncodingGroup> build()
{
    const Modules modules = readModules();
    std::vector<EncodingGroup> groups;
    // The names offered and the modules they stand for, in capitals, so that "Other" offers none
    // twice.
    std::set<std::string> offered;
    for (const Region &region : regions()) {
        EncodingGroup group{region.title, {}};
        for (const char *name : region.names) {
            // A name is offered only if iconv opens it and its upper-cased form was not offered
            // before, so a name repeated in a later region is skipped there.
            if (!iconvOpens(name) || !offered.insert(upper(name)).second)
                continue;
            group.names.emplace_back(name);
            // The module the alias stands for is marked offered as well, so "Other" does not list
            // it again under its own name; the lookup uses the name in the table's exact case.
            if (const auto module = modules.aliases.find(name); module != modules.aliases.end())
                offered.insert(upper(module->second));
        }
        if (!group.names.empty())
            groups.push_back(std::move(group));
    }
    EncodingGroup other{"Other", {}};
    // modules.names is a std::set, so "Other" comes out in the byte order of the names.
    for (const std::string &name : modules.names) {
        if (offered.insert(upper(name)).second)
            other.names.push_back(name);
    }
    if (!other.names.empty())
        groups.push_back(std::move(other));
    return groups;
}

} // namespace

const std::vector<EncodingGroup> &encodingCatalog()
{
    // Built on the first call only; the language makes concurrent first calls wait for that one
    // build.
    static const std::vector<EncodingGroup> catalog = build();
    return catalog;
}

} // namespace vorka

// Linked into every test executable: before main() the process leaves the account that started it
// behind. It gets a home, configuration, cache, data, state and runtime directory of its own in a
// fresh temporary directory, removed when the process ends, so that no test reads or writes the
// user's files (Qt's file-dialog history in ~/.config/QtProject.conf, ~/.qttest, ~/.cache/…), and
// none of the caller's VOICEDESK_* variables, which would change the box or the program directory
// under the tests. A test that wants one of them sets it itself.

#include <QByteArray>
#include <QDir>
#include <QList>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace {

// Set by CTest for the tests themselves, not by the caller.
constexpr const char* kKeptVariables[] = {"VOICEDESK_TEST_DATA="};

void dropCallersVariables()
{
    QList<QByteArray> names;
    for (char** entry = environ; *entry; ++entry) {
        const char* text = *entry;
        if (std::strncmp(text, "VOICEDESK_", 10) != 0)
            continue;
        bool kept = false;
        for (const char* keep : kKeptVariables)
            kept = kept || std::strncmp(text, keep, std::strlen(keep)) == 0;
        if (!kept)
            names.append(QByteArray(text, int(std::strchr(text, '=') - text)));
    }
    for (const QByteArray& name : names)
        unsetenv(name.constData());
}

class OwnEnvironment
{
public:
    OwnEnvironment()
    {
        dropCallersVariables();
        const char* tmp = std::getenv("TMPDIR");
        QByteArray pattern = QByteArray(tmp && *tmp ? tmp : "/tmp") + "/voicedesk-test-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            perror("voicedesk test: no home of its own");
            std::abort();
        }
        m_home = pattern;
        const struct
        {
            const char* variable;
            const char* folder;
        } places[] = {{"HOME", ""},
                      {"XDG_CONFIG_HOME", "/.config"},
                      {"XDG_CACHE_HOME", "/.cache"},
                      {"XDG_DATA_HOME", "/.local/share"},
                      {"XDG_STATE_HOME", "/.local/state"},
                      {"XDG_RUNTIME_DIR", "/runtime"}};
        for (const auto& place : places) {
            const QByteArray path = m_home + place.folder;
            QDir().mkpath(QString::fromLocal8Bit(path));
            setenv(place.variable, path.constData(), 1);
        }
        chmod((m_home + "/runtime").constData(), 0700); // Qt refuses a runtime directory others may enter
    }
    ~OwnEnvironment() { QDir(QString::fromLocal8Bit(m_home)).removeRecursively(); }
    OwnEnvironment(const OwnEnvironment&) = delete;
    OwnEnvironment& operator=(const OwnEnvironment&) = delete;

private:
    QByteArray m_home;
};

const OwnEnvironment ownEnvironment;

} // namespace

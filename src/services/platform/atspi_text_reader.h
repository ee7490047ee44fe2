#pragma once

#include <QDBusConnection>
#include <QString>

#include <qcorotask.h>

#include <cstddef>

// What one read of an application's accessibility tree found.
struct AtspiReadResult {
    // The names and texts of the window's elements in tree order, one a line.
    QString text;
    // True when the text was cut at the character limit or the read ran out of time.
    bool truncated = false;
    // False when no application on the accessibility bus belongs to the process.
    bool applicationFound = false;
    int elementsVisited = 0;
};

// Reads the visible text of a window through the desktop's accessibility bus (AT-SPI over D-Bus).
// The bus's address is asked of the session bus; the application is the one whose bus peer runs
// in the window's process. Within that application it walks the top-level element named as the
// window (all of them when none is), depth first, collecting each element's name and, for text
// elements, their text. Every call is asynchronous; the whole read stops at the deadline.
// What it asks for is bounded whatever the application holds: a text element is asked for its
// character count first and then only for the characters still wanted under the limit, and of an
// element's children (and of the application's windows) only the first kMaxChildren are read,
// the rest counting as cut.
class AtspiTextReader final {
public:
    static constexpr std::size_t kMaxChildren = 256;

    explicit AtspiTextReader(QDBusConnection sessionBus);

    [[nodiscard]] QCoro::Task<AtspiReadResult> read(qint64 pid, QString windowTitle, int maxChars,
                                                    int timeoutMs);

private:
    // The accessibility bus, connected on first use; not connected when the desktop has none.
    [[nodiscard]] QCoro::Task<QDBusConnection> accessibilityBus(int timeoutMs);

    QDBusConnection m_session;
    QString m_busName;
};

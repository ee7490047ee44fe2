#include "app/router/approvals_query_rewrite.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

QString approvalsLocationFor(const QString& location)
{
    const qsizetype mark = location.indexOf(u'?');
    QString query = mark < 0 ? QString() : location.mid(mark + 1);
    const qsizetype fragment = query.indexOf(u'#');
    if (fragment >= 0) {
        query.truncate(fragment);
    }
    if (query.isEmpty()) {
        return u"/approvals"_s;
    }
    // Only the key is renamed: a key that merely ends in "filter" ("prefilter=") and a value
    // that holds the text keep their meaning.
    QStringList items = query.split(u'&');
    for (QString& item : items) {
        if (item.startsWith(u"filter="_s)) {
            item.replace(0, 6, u"lens"_s);
        }
    }
    return u"/approvals?"_s + items.join(u'&');
}

#include "pages/documents/document_pages.h"

#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

namespace {
std::optional<QString> recentOnlyOf(const RouterState& state)
{
    const bool recent = RouteArgs::query(state, u"filter"_s) == u"recent"_s;
    return recent ? u"true"_s : u"false"_s;
}
} // namespace

QWidget* buildDocumentsPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"DocumentsPage"_s,
                                  {{u"recentOnly"_s, recentOnlyOf(state)}});
}

#include "app/router/builders/document_builders.h"

#include "pages/documents/documents_page.h"
#include "pages/placeholder/route_args.h"
#include "state/documents/documents_list_controller.h"
#include "state/root_state_holders.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildDocumentsPage(const RouterState& state)
{
    const bool recent = RouteArgs::query(state, u"filter"_s) == u"recent"_s;
    return new DocumentsPage(recent, state.holders ? &state.holders->artifactPanel() : nullptr,
                             std::make_unique<DocumentsListController>());
}

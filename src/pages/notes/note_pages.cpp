#include "pages/notes/note_pages.h"

#include "pages/notes/note_detail_page.h"
#include "pages/notes/notes_page.h"
#include "pages/placeholder/route_args.h"
#include "state/root_state_holders.h"
#include "state/router_state.h"

using namespace Qt::Literals::StringLiterals;

namespace {

ContextualListView::Lookup notesScreenContext(const RouterState& state)
{
    RootStateHolders* holders = state.holders;
    return [holders]() -> ActiveScreenContext* {
        return holders ? &holders->activeScreenContext() : nullptr;
    };
}

} // namespace

QWidget* buildNotesPage(const RouterState& state)
{
    NotesPage::Environment environment;
    environment.controller = std::make_unique<NotesListController>();
    environment.screenContext = notesScreenContext(state);
    return new NotesPage(std::move(environment));
}

QWidget* buildNoteDetailPage(const RouterState& state)
{
    NoteDetailPage::Environment environment;
    environment.controller =
        std::make_unique<NoteDetailController>(RouteArgs::pathOr(state, u"id"_s, u"new"_s));
    return new NoteDetailPage(state, std::move(environment), notesScreenContext(state));
}

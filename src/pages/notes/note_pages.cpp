#include "pages/notes/note_pages.h"

#include "pages/placeholder/route_args.h"

using namespace Qt::Literals::StringLiterals;

QWidget* buildNotesPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"NotesPage"_s);
}

QWidget* buildNoteDetailPage(const RouterState& state)
{
    return RouteArgs::placeholder(state, u"NoteDetailPage"_s,
                                  {{u"id"_s, RouteArgs::path(state, u"id"_s)}});
}

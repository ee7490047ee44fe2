#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <qcorotask.h>

#include <functional>

#include <optional>

// The editable web view of a deck, behind an interface so that the deck editor page is built
// without a browser engine in its library. The page shows the deck's own origin only, with the
// editor's chrome style sheet at document start and the clipboard bridge at document end; media
// plays without a gesture. Reports the end of each load of the main frame: loadStopped, or
// loadFailed for a network error or an error status.
class DeckEditorWebView : public QWidget {
    Q_OBJECT
public:
    // Makes the URL's origin the deck's origin and loads it.
    virtual void openDeck(const QUrl& url) = 0;
    // Loads the current deck again.
    virtual void reloadDeck() = 0;
    // The deck bridge: whether the deck differs from its baseline (the first check after a load
    // defines it), nothing when the page holds no deck or the check failed.
    [[nodiscard]] virtual QCoro::Task<std::optional<bool>> checkDirty() = 0;
    // The deck's JSON text, kept as the pending baseline; nothing when unreadable.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> readDocForSave() = 0;
    // Makes the pending baseline the saved one.
    [[nodiscard]] virtual QCoro::Task<void> commitSavedBaseline() = 0;
    // Sends the page a copy ('c') or paste ('v') key press as a key-down with Control held, and
    // lets the clipboard bridge answer the paste that follows. Not awaited.
    virtual void forwardClipboardKey(QChar letter) = 0;
    // Runs a statement in the deck page; `done` (when given) hears its result. Not called once
    // the view is gone.
    virtual void runScript(const QString& script,
                           std::function<void(const QVariant&)> done = {}) = 0;
    // Whether `widget` is the view or lies inside it.
    [[nodiscard]] virtual bool contains(const QWidget* widget) const = 0;

Q_SIGNALS:
    void loadStopped();
    void loadFailed();

protected:
    explicit DeckEditorWebView(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};

// What the web module makes for the deck editor.
class DeckEditorViewFactory {
public:
    virtual ~DeckEditorViewFactory() = default;
    [[nodiscard]] virtual DeckEditorWebView* createDeckEditorView(QWidget* parent) = 0;

protected:
    DeckEditorViewFactory() = default;
    DeckEditorViewFactory(const DeckEditorViewFactory&) = default;
    DeckEditorViewFactory& operator=(const DeckEditorViewFactory&) = default;
};

#define KELD_DECK_EDITOR_VIEW_FACTORY_IID "app.keld.DeckEditorViewFactory/1.0"
Q_DECLARE_INTERFACE(DeckEditorViewFactory, KELD_DECK_EDITOR_VIEW_FACTORY_IID)

#pragma once

#include "state/brand_kit_editor_state.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

// The form inside an open brand kit card: name, default toggle, asset slots, fonts, colours,
// typography, deck style, legal footer, house tone, then Cancel and Save. It edits the page's
// working copy in place (text inputs write into it as the user types) and keeps nothing of its
// own, so a rebuild of the form loses nothing. Uploads run in the page: the form only picks the
// files and hands them over. Not enabled, it is read-only: no toggle, no actions, inputs
// disabled, slots and deck styles inert.
class BrandKitEditor final : public QWidget {
    Q_OBJECT
public:
    using Slot = BrandKitEditorState::Slot;

    struct Options {
        // The working copy the fields write into. The form holds a share of it: a form that the
        // page has replaced is only deleted on a later turn of the event loop, after the page may
        // have dropped its own copy (a kit closed, a save that closed the new-kit form).
        std::shared_ptr<BrandKitEditorState> state;
        bool enabled = true;
        // Empty: Save is disabled.
        std::function<void()> onSave;
        std::function<void()> onCancel;
        // The page rebuilds the card (after a font file was removed, a slot cleared...).
        std::function<void()> onChanged;
        // A slot file was picked: its path, name and media type.
        std::function<void(Slot slot, QString path, QString name, QString mime)> onSlotPicked;
        // Font files were picked, in the picker's order.
        std::function<void(QStringList paths)> onFontsPicked;
    };

    struct PickRequest {
        QString caption;
        // Without a dot.
        QStringList extensions;
        bool multiple = false;
    };
    // Gives the chosen paths (none when cancelled).
    using FilePicker = std::function<QStringList(QWidget* parent, const PickRequest& request)>;
    // Replaces the platform file dialog (tests); an empty picker restores it.
    static void setFilePicker(FilePicker picker);

    // The deck styles in the order of the picker, with their labels.
    [[nodiscard]] static QList<std::pair<QString, QString>> deckStyles();

    explicit BrandKitEditor(Options options, QWidget* parent = nullptr);

    // Redraws the form from the working copy.
    void rebuild();
    // Opens the picker of `slot` (a tap on an empty slot).
    void pickSlot(Slot slot);
    // Opens the font picker ("Add font files").
    void pickFonts();

private:
    [[nodiscard]] QWidget* buildUploadZone(Slot slot);
    [[nodiscard]] QWidget* buildFontRows();
    [[nodiscard]] QWidget* buildDeckStylePicker();
    [[nodiscard]] QWidget* buildActions();
    [[nodiscard]] QWidget* textField(const QString& objectName, const QString& accessibleName,
                                     QString* value, const QString& hint, int lines = 1);
    [[nodiscard]] QWidget* labelledField(const QString& label, QWidget* field);
    void changed();

    Options m_options;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
};

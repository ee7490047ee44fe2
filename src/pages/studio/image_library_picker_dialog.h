#pragma once

#include "models/document.h"
#include "services/net/request_scope.h"

#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

class QGridLayout;
class QStackedLayout;

// The image editor's "Insert an image" picker: the first 100 images of the user's library
// (one page, never more) in a grid of four columns. Closing it without a pick gives none.
class ImageLibraryPickerDialog final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageLimit = 100;
    static constexpr int kColumns = 4;

    explicit ImageLibraryPickerDialog(QWidget* parent = nullptr);

    // Opens the picker over `context` and waits for it to close.
    [[nodiscard]] static QCoro::Task<std::optional<Document>> pick(QWidget* context);

    // "SVG", "PNG", "JPG", "WEBP", "GIF" or "BMP" from the MIME type, then the extension.
    [[nodiscard]] static std::optional<QString> formatLabel(const Document& document);

    [[nodiscard]] bool isListing() const { return m_list.isPending(); }
    [[nodiscard]] bool listFailed() const { return m_listFailed; }
    [[nodiscard]] const QList<Document>& documents() const { return m_documents; }

private:
    QCoro::Task<void> load();
    void showState();
    void choose(const Document& document);

    std::shared_ptr<std::optional<Document>> m_chosen;
    QList<Document> m_documents;
    // The listing under way; closing the picker aborts it.
    PendingRequest m_list;
    bool m_listFailed = false;
    QStackedLayout* m_states = nullptr;
    QWidget* m_grid = nullptr;
};

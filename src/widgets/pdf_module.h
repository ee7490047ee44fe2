#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>

// A PDF shown page under page, fitted to its width, scrolling. Made by the PDF module. Pages are
// drawn off the UI thread as they come into sight (and the next ones ahead of them), and kept in
// a cache bounded in bytes.
class PdfCanvas : public QWidget {
    Q_OBJECT
public:
    // Shows the document of the bytes; false when they are not a PDF it can read.
    [[nodiscard]] virtual bool setDocument(const QByteArray& bytes) = 0;
    [[nodiscard]] virtual int pageCount() const = 0;
    // The page at the top of the view (0 based).
    [[nodiscard]] virtual int currentPage() const = 0;
    virtual void goToPage(int page) = 0;
    // One page drawn at `width` pixels wide, as the view draws it; a null image for a page that
    // does not exist.
    [[nodiscard]] virtual QImage renderPage(int page, int width) = 0;
    // The bytes the drawn pages may hold at most, and what they hold now.
    virtual void setPageCacheLimit(qint64 bytes) = 0;
    [[nodiscard]] virtual qint64 pageCacheBytes() const = 0;

Q_SIGNALS:
    // A page's drawing was painted for the first time since it was drawn; emitted from the paint.
    void pageShown(int page);

protected:
    explicit PdfCanvas(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};

// What the PDF module makes. The module (libkeld_pdf) holds every use of Qt PDF, so the program
// maps its libraries only once a PDF is first shown.
class PdfFactory {
public:
    virtual ~PdfFactory() = default;
    [[nodiscard]] virtual PdfCanvas* createPdfCanvas(QWidget* parent) = 0;

protected:
    PdfFactory() = default;
    PdfFactory(const PdfFactory&) = default;
    PdfFactory& operator=(const PdfFactory&) = default;
};

#define KELD_PDF_FACTORY_IID "app.keld.PdfFactory/1.0"
Q_DECLARE_INTERFACE(PdfFactory, KELD_PDF_FACTORY_IID)

// Loads the PDF module on first use, from where the web module is looked for. When it cannot be
// loaded, the reason is logged once and every caller gets null. UI thread only.
class PdfModule final {
public:
    PdfModule() = delete;

    [[nodiscard]] static PdfFactory* factory();
    // A canvas from the module; null when the module cannot be loaded.
    [[nodiscard]] static PdfCanvas* createCanvas(QWidget* parent);
    [[nodiscard]] static bool isLoaded();
    [[nodiscard]] static QString errorText();
};

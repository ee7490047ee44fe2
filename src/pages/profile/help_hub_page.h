#pragma once

#include "models/help_topic.h"
#include "state/profile/supporter_pdf_controller.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ElegantDropdownButton;
class TextController;
class QVBoxLayout;
class CenteredListView;

// The help hub: the built-in catalogue of example prompts and how-tos, searched as the user
// types, filtered by kind and by topic and grouped under each item's primary topic. A how-to's
// action builds the user's supporter invite PDF on the service (one request at a time) and opens
// it in the browser.
class HelpHubPage final : public QWidget {
    Q_OBJECT
public:
    enum class TypeFilter { all, prompts, howTos };

    // One row of the list: a topic heading, a how-to or a prompt (indexes into the catalogue).
    struct Row {
        enum class Kind { heading, howTo, prompt } kind = Kind::heading;
        HelpTopic topic = HelpTopic::goalsStrategy;
        int index = -1;
        bool first = false;
    };

    // What the route builder hands the page.
    struct Environment {
        // The invite PDF; null: a controller of the page's own.
        std::unique_ptr<SupporterPdfController> pdf;
        // Hands an address to the outside browser; true when it was taken (empty: never taken).
        std::function<bool(const QUrl& url)> openExternal;
    };

    HelpHubPage(std::optional<HelpCatalogue::HelpItemType> kind, std::optional<HelpTopic> topic,
                Environment environment = {}, QWidget* parent = nullptr);
    ~HelpHubPage() override;

    [[nodiscard]] TypeFilter typeFilter() const { return m_type; }
    [[nodiscard]] const std::optional<HelpTopic>& topic() const { return m_topic; }
    [[nodiscard]] TextController* searchController() const { return m_search; }
    [[nodiscard]] bool isPreparingPdf() const { return m_pdf->isPreparing(); }
    [[nodiscard]] const QList<Row>& rows() const { return m_rows; }
    void setTypeFilter(TypeFilter type);
    void setTopic(std::optional<HelpTopic> topic);

    // The catalogue indexes shown for the filters, in catalogue order.
    [[nodiscard]] static QList<int>
    visiblePrompts(TypeFilter type, const std::optional<HelpTopic>& topic, const QString& query);
    [[nodiscard]] static QList<int>
    visibleHowTos(TypeFilter type, const std::optional<HelpTopic>& topic, const QString& query);
    [[nodiscard]] static QList<Row>
    buildRows(TypeFilter type, const std::optional<HelpTopic>& topic, const QString& query);
    [[nodiscard]] static QString typeLabel(TypeFilter type);

    // Copies one example prompt and says so.
    void copy(const QString& text);
    // The invite PDF: POST "/supporters/onboarding-pdf", then the "signedUrl" opened outside.
    QCoro::Task<void> runAction(HelpCatalogue::HelpActionKind kind);

private:
    void refresh();
    void openTypeMenu();
    void openTopicMenu();
    [[nodiscard]] QWidget* buildRow(int index);

    TextController* m_search = nullptr;
    TypeFilter m_type = TypeFilter::all;
    std::optional<HelpTopic> m_topic;
    std::unique_ptr<SupporterPdfController> m_pdf;
    std::function<bool(const QUrl&)> m_openExternal;
    QList<Row> m_rows;
    QPointer<ElegantDropdownButton> m_typeButton;
    QPointer<ElegantDropdownButton> m_topicButton;
    QWidget* m_listSlot = nullptr;
    QPointer<QVBoxLayout> m_barInset;
    QPointer<QWidget> m_list;
};

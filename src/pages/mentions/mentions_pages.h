#pragma once

#include "models/json_object.h"
#include "state/mentions/mentions_current_controller.h"
#include "state/mentions/mentions_report_controller.h"
#include "state/mentions/mentions_request_controller.h"
#include "theme/ui/shell/screen_frame.h"

#include <QPointer>
#include <QStringList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppScaffold;
class QVBoxLayout;

// Today's mentions of the user, live, with the assistant's running summary ("Mentions of you").
// Loads when it opens and on every "Try again"; a failure shows a fixed card, never its text.
// No timer, no polling; a closed page ignores late replies.
class MentionsCurrentPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // The page's state (its builder makes it); the page takes it over. Without one the page
        // shows its failure card.
        std::unique_ptr<MentionsCurrentController> controller;
        // Default: QDesktopServices.
        std::function<bool(const QUrl& url)> openExternal;
        // Default: NavigationSink::push.
        std::function<void(const QString& location)> push;
    };

    explicit MentionsCurrentPage(Environment environment = {}, QWidget* parent = nullptr);
    ~MentionsCurrentPage() override;

    [[nodiscard]] MentionsCurrentController* controller() const { return m_controller.get(); }
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] const std::optional<QString>& error() const;
    [[nodiscard]] const std::optional<JsonObject>& data() const;
    QCoro::Task<void> reload();

private:
    [[nodiscard]] QWidget* buildContent() const;

    Environment m_env;
    std::unique_ptr<MentionsCurrentController> m_controller;
    ScreenFrame* m_frame = nullptr;
};

// One compiled mentions dossier: its state while it is compiled, its summary, counters and
// mentions, and its PDF. Titled "Mentions of " and the subject (else "Mentions Dossier");
// "Download PDF" only when the data names a PDF file; "Refresh" always. No polling.
class MentionsDossierReportPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // The page's state for its dossier (its builder makes it); the page takes it over.
        // Without one the page shows its failure state for no dossier.
        std::unique_ptr<MentionsReportController> controller;
        // Default: QDesktopServices.
        std::function<bool(const QUrl& url)> openExternal;
        // Default: NavigationSink::push.
        std::function<void(const QString& location)> push;
    };

    explicit MentionsDossierReportPage(Environment environment = {}, QWidget* parent = nullptr);
    ~MentionsDossierReportPage() override;

    [[nodiscard]] MentionsReportController* controller() const { return m_controller.get(); }
    [[nodiscard]] const QString& reportId() const;
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] const std::optional<QString>& error() const;
    [[nodiscard]] const std::optional<JsonObject>& data() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] bool offersPdf() const;
    [[nodiscard]] AppScaffold* scaffold() const;
    // "pending"/"processing" in any case while the dossier is compiled, else empty.
    [[nodiscard]] QString compilingStatus() const;
    QCoro::Task<void> reload();
    QCoro::Task<void> downloadPdf();

private:
    // The bar's actions for the data shown: "Download PDF" when it names a PDF, then "Refresh".
    [[nodiscard]] QList<ScreenAction> frameActions();
    // The title and the actions follow the data of an answer.
    void followData();
    [[nodiscard]] QWidget* buildContent() const;

    Environment m_env;
    std::unique_ptr<MentionsReportController> m_controller;
    ScreenFrame* m_frame = nullptr;
    bool m_framePdf = false;
};

class ActiveScreenContext;
class ElegantTextField;
class ScreenSnapshot;
class PrimaryButton;

// The administrators' form that asks for a one-off mentions dossier on any subject, e-mailed as
// a PDF to a recipient; every other user sees a short notice. While open it offers the
// assistant a snapshot of the form as typed (to every user).
class MentionsDossierPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kCopyAddress = "dossiers@keld.example";

    struct Environment {
        std::function<ActiveScreenContext*()> screenContext;
        // The route path the snapshot is offered for (empty: "/mentions").
        QString routePath;
        // The signed-in user's role (its builder reads it); none: no role.
        std::function<std::optional<QString>()> role;
        // Sends the form's request (its builder makes it); the page takes it over. Without one
        // every request fails.
        std::unique_ptr<MentionsRequestController> controller;
    };

    explicit MentionsDossierPage(Environment environment = {}, QWidget* parent = nullptr);
    ~MentionsDossierPage() override;

    // True for the roles ADMIN and DEBUG in any case.
    [[nodiscard]] static bool isAdminRole(const std::optional<QString>& role);
    // Split at ",", trimmed, empty pieces dropped, order kept.
    [[nodiscard]] static QStringList splitCsv(const QString& text);
    [[nodiscard]] static QString subjectError(const QString& text);
    [[nodiscard]] static QString recipientError(const QString& text);

    [[nodiscard]] bool showsForm() const;
    [[nodiscard]] ElegantTextField* field(const QString& name) const;
    [[nodiscard]] const QString& period() const { return m_period; }
    void setPeriod(const QString& code);
    [[nodiscard]] bool isSubmitting() const { return m_controller->isSubmitting(); }
    [[nodiscard]] PrimaryButton* submitButton() const;
    QCoro::Task<void> submit();
    [[nodiscard]] std::optional<ScreenSnapshot> buildScreenSnapshot() const;

private:
    void buildForm(QVBoxLayout* column);
    void refreshChips();
    void refreshSubmit();

    Environment m_env;
    std::unique_ptr<MentionsRequestController> m_controller;
    QString m_period = QStringLiteral("7d");
    QPointer<ElegantTextField> m_subject;
    QPointer<ElegantTextField> m_recipient;
    QPointer<ElegantTextField> m_aliases;
    QPointer<ElegantTextField> m_twitter;
    QPointer<ElegantTextField> m_linkedin;
    QPointer<ElegantTextField> m_regions;
    QPointer<ElegantTextField> m_languages;
    QList<std::pair<QString, QWidget*>> m_chips;
    QPointer<PrimaryButton> m_submit;
    QPointer<ActiveScreenContext> m_context;
    std::shared_ptr<const std::function<std::optional<ScreenSnapshot>()>> m_builder;
};

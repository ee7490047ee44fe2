#pragma once

#include "models/json_object.h"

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
class MentionsDossierService;
class QVBoxLayout;

// Today's mentions of the user, live, with the assistant's running summary ("Mentions of you").
// Loads when it opens and on every "Try again"; a failure shows a fixed card, never its text.
// No timer, no polling; a closed page ignores late replies.
class MentionsCurrentPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // The dossiers the page loads from (its builder makes it); without one the page shows
        // its failure card.
        std::shared_ptr<MentionsDossierService> service;
        // Default: QDesktopServices.
        std::function<bool(const QUrl& url)> openExternal;
        // Default: NavigationSink::push.
        std::function<void(const QString& location)> push;
    };

    explicit MentionsCurrentPage(Environment environment = {}, QWidget* parent = nullptr);
    ~MentionsCurrentPage() override;

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<JsonObject>& data() const { return m_data; }
    QCoro::Task<void> reload();

private:
    void rebuild();

    Environment m_env;
    std::shared_ptr<MentionsDossierService> m_service;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<JsonObject> m_data;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
};

// One compiled mentions dossier: its state while it is compiled, its summary, counters and
// mentions, and its PDF. Titled "Mentions of " and the subject (else "Mentions Dossier");
// "Download PDF" only when the data names a PDF file; "Refresh" always. No polling.
class MentionsDossierReportPage final : public QWidget {
    Q_OBJECT
public:
    struct Environment {
        // The dossiers the page loads from (its builder makes it); without one the page shows
        // its failure state.
        std::shared_ptr<MentionsDossierService> service;
        // Default: QDesktopServices.
        std::function<bool(const QUrl& url)> openExternal;
        // Default: NavigationSink::push.
        std::function<void(const QString& location)> push;
    };

    explicit MentionsDossierReportPage(QString reportId, Environment environment = {},
                                       QWidget* parent = nullptr);
    ~MentionsDossierReportPage() override;

    [[nodiscard]] const QString& reportId() const { return m_reportId; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const std::optional<JsonObject>& data() const { return m_data; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] bool offersPdf() const;
    [[nodiscard]] AppScaffold* scaffold() const;
    // "pending"/"processing" in any case while the dossier is compiled, else empty.
    [[nodiscard]] QString compilingStatus() const;
    QCoro::Task<void> reload();
    QCoro::Task<void> downloadPdf();

private:
    void rebuildFrame();
    void rebuild();

    QString m_reportId;
    Environment m_env;
    std::shared_ptr<MentionsDossierService> m_service;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<JsonObject> m_data;
    QVBoxLayout* m_frameColumn = nullptr;
    QPointer<AppScaffold> m_scaffold;
    QString m_frameTitle;
    bool m_framePdf = false;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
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
        // Where the form sends its request (its builder makes it).
        std::shared_ptr<MentionsDossierService> service;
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
    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    [[nodiscard]] PrimaryButton* submitButton() const;
    QCoro::Task<void> submit();
    [[nodiscard]] std::optional<ScreenSnapshot> buildScreenSnapshot() const;

private:
    void buildForm(QVBoxLayout* column);
    void refreshChips();
    void refreshSubmit();

    Environment m_env;
    QString m_period = QStringLiteral("7d");
    bool m_submitting = false;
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

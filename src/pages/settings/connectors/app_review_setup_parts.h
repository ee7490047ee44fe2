#pragma once

#include "pages/settings/connectors/setup_wizard_frame.h"
#include "theme/app_icons.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;
class QWidget;

// The pieces the two app-store review wizards (App Store Connect, Google Play Console) share.
namespace AppReviewSetupParts {

// The marker lines of an unencrypted PKCS#8 private key in PEM form.
inline constexpr const char* kPemBegin = "-----BEGIN PRIVATE KEY-----";
inline constexpr const char* kPemEnd = "-----END PRIVATE KEY-----";

// The row that loads a key: the primary `chooseLabel` button taking the free width, then
// "Paste".
[[nodiscard]] QWidget* loadRow(const QString& chooseLabel, std::function<void()> choose,
                               std::function<void()> paste);

// The box of a loaded key: a key mark, the source label (never the key), a "Clear" button
// and, when given, one line under them.
[[nodiscard]] QWidget* keySourceBox(const QString& source, const std::optional<QString>& line,
                                    std::function<void()> clear);

// The first step: the heading "Before we start", the lead, the cards of what must be in place
// and the note card under them.
struct Prerequisite {
    AppIcon icon;
    QString title;
    QString detail;
};
[[nodiscard]] QWidget* prerequisitesStep(const QString& leadText,
                                         const QList<Prerequisite>& prerequisites,
                                         const QString& note);

// The validating step, centred: while busy the spinner with its two lines; idle without an
// error the primary "Validate and continue"; with an error the alert, "Couldn't validate", the
// error and "Go back to credentials".
struct ValidatingTexts {
    QString busyTitle;
    QString busyDetail;
};
[[nodiscard]] QWidget* validatingStep(const ValidatingTexts& texts, bool busy,
                                      const std::optional<QString>& error,
                                      std::function<void()> validate,
                                      std::function<void()> backToCredentials);

} // namespace AppReviewSetupParts

// The frame both app-store review wizards build on, in five steps: what must be in place, how to
// make the key, the credentials with the key (from its file or the clipboard; held in memory
// only, never shown, never logged), the service's check, and the last step, which provisions
// what was picked and closes the page with true. "Back" shows on the second, third and last
// steps; the check's step has no bottom bar.
class AppReviewSetupWizard : public SetupWizardFrame {
    Q_OBJECT
public:
    static constexpr int kCredentialsStep = 2;
    static constexpr int kValidatingStep = 3;
    static constexpr int kLastStep = 4;

    ~AppReviewSetupWizard() override;

    [[nodiscard]] const std::optional<QString>& keySource() const { return m_keySource; }
    [[nodiscard]] const std::optional<QString>& keyError() const { return m_keyError; }
    [[nodiscard]] const std::optional<QString>& connectionId() const { return m_connectionId; }

    void clearKey();
    virtual QCoro::Task<void> validate() = 0;

protected:
    struct Texts {
        // Before the object names of the key's status, its error and the provisioning error.
        QString prefix;
        QString pickTitle;
        QStringList extensions;
        // The key error when the file, or the clipboard, holds no key.
        QString fileHoldsNoKey;
        QString clipboardHoldsNoKey;
        AppReviewSetupParts::ValidatingTexts validating;
        // How the service's set-up route is named when it is not there yet.
        QString routeName;
    };

    AppReviewSetupWizard(Labels labels, Texts texts, QWidget* parent);

    // Keeps `text` as the key when it is one.
    [[nodiscard]] virtual bool acceptKey(const QString& text) = 0;
    // Forgets what was read from the key when a new one is being loaded.
    virtual void forgetKeyDetails() {}
    // Drops the key and what was read from it.
    virtual void dropKey() = 0;
    // The line under the key's source, when there is one.
    [[nodiscard]] virtual std::optional<QString> keyLine() const { return std::nullopt; }
    [[nodiscard]] virtual QWidget* buildLastStep() = 0;
    // The last step's primary action.
    virtual void fillLastBar(BarAction& action) const = 0;

    // The key from a picked file, or from the clipboard.
    void loadKeyFile();
    void loadKeyFromClipboard();
    // Adds the key's label, its explanation, the load row and the key's status to `column`; the
    // caller runs rebuildKeyStatus() once its own fields exist.
    void addKeyLoader(QVBoxLayout* column, const QString& label, const QString& explanation,
                      const QString& chooseLabel);
    void rebuildKeyStatus();
    void rebuildLaterSteps();
    void rebuildLastStep();
    [[nodiscard]] QWidget* buildValidatingStep();
    // The provisioning error under the last step's content, when there is one.
    void addProvisionError(QVBoxLayout* column) const;

    // The check of the entry step's credentials: `body` posted to `path`. A reply that is "ok"
    // with a non-empty "connectionId" and that `accept` takes moves on to the last step; else
    // the validating step shows the refusal's "error", or `fallback`, in the words of
    // `ownFailureText` when it has some, else as the shared rules show it.
    [[nodiscard]] QCoro::Task<void>
    runCheck(QString path, nlohmann::ordered_json body, QString fallback,
             std::function<bool(const nlohmann::ordered_json&)> accept,
             std::function<std::optional<QString>(const QString&)> ownFailureText = {});
    // Posts the connection with the picked ones as `listKey` to `path`: closes with true once
    // taken, else shows the failure on the last step.
    [[nodiscard]] QCoro::Task<void> provision(QString path, const char* listKey,
                                              QStringList picked);

    void submit() override;
    [[nodiscard]] BarAction barFor(int step) const override;

private:
    [[nodiscard]] QString
    failureText(const QString& failure,
                const std::function<std::optional<QString>(const QString&)>& ownFailureText) const;

    Texts m_texts;
    std::optional<QString> m_keySource;
    std::optional<QString> m_keyError;
    std::optional<QString> m_connectionId;
    QWidget* m_keyStatus = nullptr;
};

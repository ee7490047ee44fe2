#pragma once

#include "pages/settings/connectors/cloud/cloud_connect_scaffold.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <functional>
#include <optional>

class ElegantTextField;
class QVBoxLayout;

// What the three cloud setup pages share: their input checks, their instructions and the one
// request that sends the credential with the picked surfaces.
namespace CloudSetupSupport {

// One instruction: title, the console path (optional), the description and the note (optional).
struct Instruction {
    QString title;
    QString path;
    QString description;
    QString note;
};

// Numbered from 1; the last is marked as such. `codeBlockAt` (0-based) carries `code` under
// `codeLabel` when given.
[[nodiscard]] QList<QWidget*> instructions(const QList<Instruction>& steps,
                                           std::optional<int> codeBlockAt = std::nullopt,
                                           const QString& code = {}, const QString& codeLabel = {});

// The set-up wizards' field label over `field`, which takes the label as its accessible name.
[[nodiscard]] QWidget* labelled(const QString& label, ElegantTextField* field);
// The note line under the fields.
[[nodiscard]] QWidget* noteLine(const QString& text);

// Holds "-", no blank, and at least 9 characters (trimmed).
[[nodiscard]] bool regionValid(const QString& region);
// The whole (trimmed) text is 8-4-4-4-12 hexadecimal digits in either case.
[[nodiscard]] bool guidValid(const QString& id);
// Trimmed, starts with "{" and holds "service_account" and "private_key".
[[nodiscard]] bool jsonLooksValid(const QString& json);
// Without backticks: three non-empty parts between dots, no blank.
[[nodiscard]] bool tableLooksValid(const QString& table);

[[nodiscard]] QString awsSentence(const std::optional<QString>& code);
[[nodiscard]] QString azureSentence(const std::optional<QString>& code);
[[nodiscard]] QString gcpSentence(const std::optional<QString>& code);

} // namespace CloudSetupSupport

// A cloud setup page: the cloud connect scaffold filling the page, fed by the page's texts,
// instructions, credential fields, completeness rule and request body. The body goes to the
// page's key-setup path with the picked surface keys under "surfaces".
class CloudSetupPage : public QWidget {
    Q_OBJECT
public:
    ~CloudSetupPage() override;

    [[nodiscard]] virtual bool canSubmit() const = 0;
    [[nodiscard]] CloudConnectScaffold* connectScaffold() const { return m_scaffold; }

protected:
    explicit CloudSetupPage(QWidget* parent = nullptr);

    // Builds the scaffold from the texts of `spec`, with the page's steps, fields, rule and
    // request; `sentenceFor` words a refusal's code.
    void install(CloudConnectSpec spec, QString path,
                 std::function<QString(const std::optional<QString>& code)> sentenceFor);
    // A credential field with `objectName`; every edit refreshes the scaffold.
    [[nodiscard]] ElegantTextField* watched(const QString& hint, const char* objectName,
                                            bool secret = false);

    [[nodiscard]] virtual QList<QWidget*> buildGrantSteps(const CloudGrantRecipe& recipe) const = 0;
    [[nodiscard]] virtual QList<QWidget*> buildCredentialChildren() = 0;
    // The credential's part of the request.
    [[nodiscard]] virtual nlohmann::ordered_json credentialBody() const = 0;

private:
    CloudConnectScaffold* m_scaffold = nullptr;
};

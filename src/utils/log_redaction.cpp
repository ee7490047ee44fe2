#include "utils/log_redaction.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

namespace {

constexpr int kMaxDepth = 8;

const QString kMask = QStringLiteral("***");

// The names escaped for a pattern, as alternatives.
QString redactionNameChoice(const QStringList& names)
{
    QStringList escaped;
    for (const auto& name : names) {
        escaped.append(QRegularExpression::escape(name));
    }
    return escaped.join(QLatin1Char('|'));
}

// The start of a name-value pair, captured as group 1: not inside a word, then an optional
// quote, the sensitive name, an optional quote, ":" or "=" with optional white space around it;
// or a name of sensitiveAssignedNames() quoted before ":" or "=", or bare before "=".
QString pairPrefix()
{
    const QString assigned = redactionNameChoice(sensitiveAssignedNames());
    return QStringLiteral("((?<![A-Za-z0-9_])(?:['\"]?(?:[A-Za-z0-9_]*(?:") +
           redactionNameChoice(sensitiveNameFragments()) + QStringLiteral(")[A-Za-z0-9_]*|") +
           redactionNameChoice(sensitiveExactNames()) + QStringLiteral(")['\"]?\\s*[:=]|\"(?:") +
           assigned + QStringLiteral(")\"\\s*[:=]|'(?:") + assigned +
           QStringLiteral(")'\\s*[:=]|(?:") + assigned + QStringLiteral(")\\s*=)\\s*)");
}

const QRegularExpression& quotedValuePattern()
{
    // Group 2 is the opening quote; a backslash takes the character after it along.
    static const QRegularExpression pattern(
        pairPrefix() + QStringLiteral("(['\"])(?:\\\\.|(?!\\2).)*\\2"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

const QRegularExpression& bareValuePattern()
{
    static const QRegularExpression pattern(pairPrefix() + QStringLiteral("[^,}\\]\\n]+"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// A bearer credential in free text ("Bearer abc.def"), whatever name it stands under; the
// scheme word is kept. A value already masked ("***") does not match.
const QRegularExpression& bearerValuePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?<![A-Za-z0-9_])(bearer\\s+)[A-Za-z0-9\\-._~+/]+=*"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// A JSON web token anywhere in free text: a base64url header that starts as a JSON object
// ("eyJ"), a payload and an optional signature, dot-separated.
const QRegularExpression& jwtValuePattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "(?<![A-Za-z0-9_\\-])eyJ[A-Za-z0-9_\\-]+\\.[A-Za-z0-9_\\-]+\\.[A-Za-z0-9_\\-]*"));
    return pattern;
}

// An AWS access key id, long-term ("AKIA") or temporary ("ASIA"), wherever it stands.
const QRegularExpression& awsKeyIdPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?<![A-Za-z0-9])(?:AKIA|ASIA)[A-Z0-9]{16}(?![A-Za-z0-9])"));
    return pattern;
}

// Whether the text could hold a sensitive name-value pair: a sensitive name somewhere and a ":"
// or "=" somewhere. The patterns need both, so a text without them is left to the other passes.
// Text beyond ASCII always goes to the patterns, whose caseless matching folds more characters
// than this search is meant to judge.
bool mayHoldSensitivePair(const QString& text, bool ascii)
{
    if (!ascii) {
        return true;
    }
    if (!text.contains(QLatin1Char(':')) && !text.contains(QLatin1Char('='))) {
        return false;
    }
    for (const QStringList* names :
         {&sensitiveNameFragments(), &sensitiveExactNames(), &sensitiveAssignedNames()}) {
        for (const auto& name : *names) {
            if (text.contains(name, Qt::CaseInsensitive)) {
                return true;
            }
        }
    }
    return false;
}

bool isAscii(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

QString renderMasked(const nlohmann::ordered_json& value, int depth)
{
    if (depth > kMaxDepth) {
        return QStringLiteral("...");
    }
    if (value.is_object()) {
        QStringList entries;
        for (auto it = value.begin(); it != value.end(); ++it) {
            const auto name = QString::fromStdString(it.key());
            entries.append(name + QStringLiteral(": ") +
                           (isSensitiveName(name) ? kMask : renderMasked(it.value(), depth + 1)));
        }
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    if (value.is_array()) {
        QStringList items;
        for (const auto& item : value) {
            items.append(renderMasked(item, depth + 1));
        }
        return QLatin1Char('[') + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (value.is_string()) {
        return redactSensitive(QString::fromStdString(value.get<std::string>()));
    }
    // Numbers, booleans and null in their plain form ("5", "5.0", "true", "null").
    return QString::fromStdString(value.dump());
}

// The secrets just submitted; a word needs this many characters to count as one cut short.
constexpr qsizetype kMinSecretLength = 8;
constexpr qsizetype kRememberedSecrets = 8;

struct SubmittedSecrets {
    std::mutex mutex;
    QStringList values;
};

SubmittedSecrets& submittedSecrets()
{
    static SubmittedSecrets secrets;
    return secrets;
}

void collectSecrets(const nlohmann::ordered_json& value, bool underSensitiveName, int depth,
                    QStringList& out)
{
    if (depth > kMaxDepth) {
        return;
    }
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            collectSecrets(it.value(),
                           underSensitiveName || isSensitiveName(QString::fromStdString(it.key())),
                           depth + 1, out);
        }
    } else if (value.is_array()) {
        for (const auto& item : value) {
            collectSecrets(item, underSensitiveName, depth + 1, out);
        }
    } else if (underSensitiveName && value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>());
        if (text.size() >= kMinSecretLength) {
            out.append(text);
        }
    }
}

// A word of a logged text: what stands between white space, quotes, brackets and the signs
// of a name-value pair.
const QRegularExpression& wordPattern()
{
    static const QRegularExpression pattern(QStringLiteral("[^\\s\"'`<>(){}\\[\\],;:=]+"));
    return pattern;
}

QString maskSubmittedSecrets(const QString& text, const QStringList& secrets)
{
    QString result = text;
    for (const QString& secret : secrets) {
        result.replace(secret, kMask);
    }
    // An echo cut short: a word that the secret begins with, less its trailing dots.
    QString out;
    qsizetype at = 0;
    auto words = wordPattern().globalMatch(result);
    while (words.hasNext()) {
        const auto word = words.next();
        QStringView core = QStringView(result).mid(word.capturedStart(), word.capturedLength());
        while (!core.isEmpty() && (core.endsWith(u'.') || core.endsWith(u'\u2026'))) {
            core.chop(1);
        }
        const bool secretStart =
            core.size() >= kMinSecretLength &&
            std::any_of(secrets.cbegin(), secrets.cend(),
                        [core](const QString& secret) { return secret.startsWith(core); });
        if (secretStart) {
            out += QStringView(result).mid(at, word.capturedStart() - at);
            out += kMask;
            at = word.capturedStart() + core.size();
        }
    }
    if (at == 0) {
        return result;
    }
    out += QStringView(result).mid(at);
    return out;
}

} // namespace

void rememberSubmittedSecrets(const nlohmann::ordered_json& body)
{
    QStringList found;
    collectSecrets(body, false, 0, found);
    if (found.isEmpty()) {
        return;
    }
    auto& secrets = submittedSecrets();
    const std::lock_guard lock(secrets.mutex);
    for (const QString& value : found) {
        secrets.values.removeAll(value);
        secrets.values.prepend(value);
    }
    while (secrets.values.size() > kRememberedSecrets) {
        secrets.values.removeLast();
    }
}

void forgetSubmittedSecrets()
{
    auto& secrets = submittedSecrets();
    const std::lock_guard lock(secrets.mutex);
    secrets.values.clear();
}

const QStringList& sensitiveNameFragments()
{
    static const QStringList fragments = {
        QStringLiteral("password"),
        QStringLiteral("passphrase"),
        QStringLiteral("token"),
        QStringLiteral("secret"),
        QStringLiteral("credential"),
        QStringLiteral("apikey"),
        QStringLiteral("api_key"),
        // "X-Api-Key".
        QStringLiteral("api-key"),
        // The hash that goes with an application's id at some messaging providers.
        QStringLiteral("apihash"),
        QStringLiteral("api_hash"),
        QStringLiteral("privatekey"),
        QStringLiteral("private_key"),
        QStringLiteral("signingkey"),
        QStringLiteral("signing_key"),
        QStringLiteral("jsonkey"),
        QStringLiteral("json_key"),
        QStringLiteral("authorization"),
        QStringLiteral("verificationkey"),
        QStringLiteral("statekey"),
        // The signature of a signed storage address ("X-Amz-Signature", "X-Goog-Signature",
        // "Signature"): whoever holds it can fetch the file until it expires.
        QStringLiteral("signature"),
    };
    return fragments;
}

const QStringList& sensitiveExactNames()
{
    // "sig" carries the signature of a shared-access storage address.
    static const QStringList names = {QStringLiteral("code"), QStringLiteral("otp"),
                                      QStringLiteral("sig")};
    return names;
}

const QStringList& sensitiveAssignedNames()
{
    // A session cookie or parameter; "session: " also opens ordinary diagnostic text.
    static const QStringList names = {QStringLiteral("session")};
    return names;
}

bool isSensitiveName(const QString& name)
{
    for (const QStringList* names : {&sensitiveExactNames(), &sensitiveAssignedNames()}) {
        for (const auto& exact : *names) {
            if (name.compare(exact, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
    }
    for (const auto& fragment : sensitiveNameFragments()) {
        if (name.contains(fragment, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

QString redactSensitive(const QString& text)
{
    if (text.isEmpty()) {
        return text;
    }
    // Each pass runs only where its pattern could match: most lines hold no credential, and the
    // passes neither add a name nor the literals the later passes look for.
    const bool ascii = isAscii(text);
    auto result = text;
    // The quoted pass first, so that a quoted value holding "," or "}" is masked whole; the bare
    // pass then also turns its "***" into a bare ***.
    if (mayHoldSensitivePair(text, ascii)) {
        result.replace(quotedValuePattern(), QStringLiteral("\\1\"***\""));
        result.replace(bareValuePattern(), QStringLiteral("\\1***"));
    }
    // Then credentials that stand under no sensitive name.
    if (!ascii || text.contains(QLatin1String("bearer"), Qt::CaseInsensitive)) {
        result.replace(bearerValuePattern(), QStringLiteral("\\1***"));
    }
    if (text.contains(QLatin1String("eyJ"))) {
        result.replace(jwtValuePattern(), kMask);
    }
    if (text.contains(QLatin1String("AKIA")) || text.contains(QLatin1String("ASIA"))) {
        result.replace(awsKeyIdPattern(), kMask);
    }
    QStringList secrets;
    {
        auto& submitted = submittedSecrets();
        const std::lock_guard lock(submitted.mutex);
        secrets = submitted.values;
    }
    if (!secrets.isEmpty()) {
        result = maskSubmittedSecrets(result, secrets);
    }
    return result;
}

void prepareRedactionInBackground()
{
    // The patterns are made here, before the thread that compiles them, so that they are ended
    // after it when the program ends.
    static const std::array<const QRegularExpression*, 5> patterns{
        &quotedValuePattern(), &bareValuePattern(), &bearerValuePattern(), &jwtValuePattern(),
        &awsKeyIdPattern()};
    static std::jthread compiler([] {
        for (const QRegularExpression* pattern : patterns) {
            pattern->optimize();
        }
    });
}

QString redactData(const nlohmann::ordered_json& value)
{
    if (value.is_null()) {
        return {};
    }
    return renderMasked(value, 0);
}

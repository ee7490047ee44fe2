#include "pages/profile/add_competitor_dialog.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/competitor_text.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace AddCompetitorDialog {

namespace {

struct AddDialogParts {
    QPointer<ElegantDialogSurface> surface;
    QPointer<ElegantTextField> label;
    QList<QPointer<ElegantTextField>> channels;
    QPointer<PrimaryButton> add;
    QPointer<QWidget> cancel;
    QPointer<QWidget> context;
    std::optional<CompetitorService> service;
    bool submitting = false;
};

bool addDialogHasHandle(const AddDialogParts& parts)
{
    for (const QPointer<ElegantTextField>& field : parts.channels) {
        if (field && !field->text().trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

void addDialogRefresh(const std::shared_ptr<AddDialogParts>& parts);

QCoro::Task<void> addDialogSubmit(std::shared_ptr<AddDialogParts> parts)
{
    if (parts->submitting || !parts->surface) {
        co_return;
    }
    QList<std::pair<QString, QString>> pairs;
    const QList<CompetitorText::PlatformSpec>& specs = CompetitorText::platformSpecs();
    for (qsizetype i = 0; i < specs.size() && i < parts->channels.size(); ++i) {
        const QPointer<ElegantTextField>& field = parts->channels.at(i);
        const QString handle =
            field ? CompetitorText::normalizeHandle(field->text(), specs.at(i)) : QString();
        if (!handle.isEmpty()) {
            pairs.append({specs.at(i).platform, handle});
        }
    }
    if (pairs.isEmpty()) {
        co_return;
    }
    parts->submitting = true;
    addDialogRefresh(parts);
    const QString labelText = parts->label ? parts->label->text().trimmed() : QString();
    const std::optional<QString> label =
        labelText.isEmpty() ? std::nullopt : std::optional<QString>(labelText);
    const CompetitorService& service = *parts->service;
    // Tasks start when called: every channel's request is under way before the first await.
    std::vector<QCoro::Task<bool>> calls;
    calls.reserve(pairs.size());
    for (const auto& [platform, handle] : pairs) {
        calls.push_back(service.addCompetitor(handle, label, platform));
    }
    int added = 0;
    for (QCoro::Task<bool>& call : calls) {
        if (co_await std::move(call)) {
            ++added;
        }
    }
    if (!parts->surface) {
        co_return;
    }
    const int total = static_cast<int>(pairs.size());
    if (added >= 1) {
        const QPointer<QWidget> context = parts->context;
        ElegantDialogSurface::popWith(parts->surface, true);
        if (context) {
            showToast(context, summary(added, total), {},
                      added == total ? ToastVariant::success : ToastVariant::warning);
        }
        co_return;
    }
    parts->submitting = false;
    addDialogRefresh(parts);
    showError(parts->surface, QStringLiteral("Failed to add competitor"),
              QStringLiteral("Please try again."));
}

void addDialogRefresh(const std::shared_ptr<AddDialogParts>& parts)
{
    if (parts->add) {
        const bool enabled = !parts->submitting && addDialogHasHandle(*parts);
        if (enabled) {
            parts->add->setOnPressed([parts] { AsyncErrors::detach(addDialogSubmit(parts)); });
        } else {
            parts->add->setOnPressed({});
        }
        parts->add->setText(parts->submitting ? QStringLiteral("Adding\u2026")
                                              : QStringLiteral("Add"));
    }
    if (parts->cancel) {
        parts->cancel->setEnabled(!parts->submitting);
    }
}

StyledTextLabel* addDialogCaption(const QString& text)
{
    return new StyledTextLabel(text, TextStyles::captionEmphasis,
                               [](const QWidget* w) { return AppTheme::txtSecondary(w); });
}

} // namespace

QString summary(int added, int total)
{
    if (added == total) {
        return QStringLiteral("Added ") + CompetitorText::counted(added, QStringLiteral("channel"));
    }
    return QStringLiteral("Added %1, %2 failed").arg(added).arg(total - added);
}

QCoro::Task<std::optional<bool>> show(QWidget* context, CompetitorService service)
{
    auto parts = std::make_shared<AddDialogParts>();
    auto* surface = new ElegantDialogSurface(nullptr, 520);
    surface->setObjectName(QStringLiteral("AddCompetitorDialog"));
    parts->surface = surface;
    parts->context = context;
    parts->service = service;
    QList<QWidget*> children{ElegantDialogSurface::makeTitle(QStringLiteral("Add competitor")),
                             ElegantDialogSurface::makeMessage(
                                 QStringLiteral("Paste a profile URL or just the handle \u2014 "
                                                "fill in any channels you want to track."))};
    QList<double> gaps{6, 18};
    auto* label = new ElegantTextField;
    label->setObjectName(QStringLiteral("competitorLabel"));
    label->setAccessibleName(QStringLiteral("Label (optional)"));
    label->setHintText(QStringLiteral("e.g. Main rival"));
    parts->label = label;
    children << addDialogCaption(QStringLiteral("Label (optional)")) << label
             << addDialogCaption(QStringLiteral("Channels"));
    gaps << 6 << 18 << 8;
    for (const CompetitorText::PlatformSpec& spec : CompetitorText::platformSpecs()) {
        auto* field = new ElegantTextField;
        field->setObjectName(QStringLiteral("channel_") + spec.platform);
        field->setAccessibleName(spec.prefix);
        field->setPrefix(
            new StyledTextLabel(spec.prefix, TextStyles::fieldText,
                                [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
        const QPointer<ElegantTextField> guard(field);
        auto before = std::make_shared<QString>();
        QObject::connect(field, &ElegantTextField::textEdited, field,
                         [guard, spec, parts, before](const QString& text) {
                             if (!guard) {
                                 return;
                             }
                             // One key typed keeps a trailing "/" ("in/" on its way to
                             // "in/jane"); a paste is cleaned in full.
                             const bool typed = text.size() <= before->size() + 1;
                             const QString clean =
                                 CompetitorText::normalizeHandle(text, spec, typed);
                             if (clean != text) {
                                 guard->setText(clean);
                             }
                             *before = clean;
                             addDialogRefresh(parts);
                         });
        parts->channels.append(field);
        children << field
                 << new StyledTextLabel(QStringLiteral("e.g. ") + spec.example, TextStyles::note,
                                        [](const QWidget* w) { return AppTheme::txtTertiary(w); });
        gaps << 4 << 12;
    }
    QWidget* cancel = ElegantDialogSurface::makeSecondaryButton(QStringLiteral("Cancel"), [parts] {
        if (!parts->submitting) {
            ElegantDialogSurface::popWith(parts->surface, false);
        }
    });
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    parts->cancel = cancel;
    PrimaryButton* add = ElegantDialogSurface::makePrimaryButton(QStringLiteral("Add"), {});
    add->setObjectName(QStringLiteral("dialogAdd"));
    parts->add = add;
    gaps.last() = 8;
    children << ElegantDialogSurface::makeButtonRow({cancel, add}, {12});
    surface->setContent(ElegantDialogSurface::makeColumn(children, gaps));
    surface->setMainAction([parts] { AsyncErrors::detach(addDialogSubmit(parts)); },
                           parts->channels.isEmpty() ? nullptr : parts->channels.first().data());
    addDialogRefresh(parts);
    const std::optional<QVariant> value = co_await ElegantDialogSurface::run(context, surface, {});
    if (!value || !value->isValid()) {
        co_return std::nullopt;
    }
    co_return value->toBool();
}

} // namespace AddCompetitorDialog

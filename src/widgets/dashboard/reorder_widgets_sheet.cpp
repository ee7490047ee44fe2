#include "widgets/dashboard/reorder_widgets_sheet.h"

#include "state/dashboard_config_view_model.h"
#include "theme/app_theme.h"
#include "theme/home_tile_colours.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"
#include "widgets/dashboard/edit_sheet_frame.h"
#include "widgets/home_v2/decision_sheet_parts.h"
#include "widgets/home_v2/tile_parts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
namespace ReorderSheetLocal {

// A raised card of one draft row.
class RowCard final : public QWidget {
public:
    RowCard() { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double r = ZoomScope::px(this, 10);
        QColor shadow = AppTheme::subtleOverlay(this, 0.05);
        p.setPen(Qt::NoPen);
        p.setBrush(shadow);
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, 0), r, r);
        p.setBrush(AppTheme::bgCard(this));
        p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, -1), r, r);
    }
};

} // namespace ReorderSheetLocal
} // namespace

ReorderWidgetsSheet::ReorderWidgetsSheet(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    using namespace DecisionSheetParts;
    setAccessibleName(QStringLiteral("Reorder widgets"));
    if (DashboardConfigViewModel* config = m_params.options.config) {
        m_draft = config->visibleCustomizations();
        m_loadFailed = !config->isLoaded() && config->errorMessage().has_value();
    }
    auto* frame = new EditSheetFrame::Panel(18);
    TileParts::column(this, 0, 0, 0, 0)->addWidget(frame);
    auto* column = TileParts::column(frame, 0, 0, 0, 0);
    column->addWidget(EditSheetFrame::grabberRow());

    auto* header = new QWidget;
    auto* headerLayout = TileParts::row(header, 20, 10, 16, 12, 8);
    auto* titles = new QWidget;
    auto* titleColumn = TileParts::column(titles, 0, 0, 0, 0, 2);
    titleColumn->addWidget(TileParts::text(QStringLiteral("Reorder widgets"),
                                           TextStyles::sheetHeading.withSize(20),
                                           TileParts::kPrimary));
    titleColumn->addWidget(TileParts::text(QStringLiteral("Drag the handle to reorder"),
                                           TextStyles::bodySmall.withSpacing(0).withHeight(1.3),
                                           TileParts::faded(TileParts::kSecondary, 0.75)));
    headerLayout->addWidget(titles, 1);
    QPointer<ReorderWidgetsSheet> self(this);
    m_cancel = textButton(QStringLiteral("Cancel"), TextTone::secondary, false, [self] {
        if (self) {
            self->cancel();
        }
    });
    headerLayout->addWidget(m_cancel, 0, Qt::AlignVCenter);
    m_save = new BusyPrimaryButton(QStringLiteral("Save"), [self] {
        if (self) {
            self->save();
        }
    });
    m_save->button()->setHeight(36);
    m_save->button()->setPadding(QMarginsF(16, 6, 16, 6));
    headerLayout->addWidget(m_save->button(), 0, Qt::AlignVCenter);
    column->addWidget(header);
    m_listSlot = new QVBoxLayout;
    m_listSlot->setContentsMargins(ZoomScope::pxi(this, 16), 0, ZoomScope::pxi(this, 16),
                                   ZoomScope::pxi(this, 16));
    column->addLayout(m_listSlot, 1);
    rebuildList();
    refreshButtons();
}

ReorderWidgetsSheet::~ReorderWidgetsSheet() = default;

QStringList ReorderWidgetsSheet::draftShapeIds() const
{
    QStringList ids;
    for (const WidgetCustomization& entry : m_draft) {
        ids.append(entry.shapeId());
    }
    return ids;
}

QStringList ReorderWidgetsSheet::rowTitles() const
{
    QStringList out;
    for (const QString& id : draftShapeIds()) {
        QString title = id;
        for (const auto& [shapeId, cardTitle] : m_params.titles) {
            if (shapeId == id) {
                title = cardTitle;
                break;
            }
        }
        out.append(title);
    }
    return out;
}

QWidget* ReorderWidgetsSheet::button(const QString& name) const
{
    if (name == u"Cancel") {
        return m_cancel;
    }
    if (name == u"Save") {
        return m_save->button();
    }
    if (name == u"Edit widgets") {
        return m_editButton;
    }
    return nullptr;
}

void ReorderWidgetsSheet::rebuildList()
{
    if (m_list) {
        m_listSlot->removeWidget(m_list);
        m_list->hide();
        m_list->deleteLater();
    }
    m_rows = nullptr;
    m_emptyText.clear();
    if (m_draft.isEmpty()) {
        auto* empty = new QWidget;
        auto* column = TileParts::column(empty, 24, 24, 24, 24, 16);
        column->addStretch(1);
        m_emptyText =
            m_loadFailed
                ? QStringLiteral("I couldn't load your dashboard just now. Please try again.")
                : QStringLiteral("Your dashboard is empty. Turn on the widgets you want to see.");
        auto* text = TileParts::text(m_emptyText, TextStyles::menuLabel.withSize(15),
                                     TileParts::kSecondary, true);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        if (!m_loadFailed) {
            QPointer<ReorderWidgetsSheet> self(this);
            auto* edit = new PrimaryButton(QStringLiteral("Edit widgets"), [self] {
                if (!self) {
                    return;
                }
                self->m_wantsCatalog = true;
                // Copied first: closing the route takes the sheet away.
                const auto openCatalog = self->m_params.onOpenWidgetCatalog;
                if (ElegantRoute* route = ElegantRoute::of(self)) {
                    route->pop(QVariant(false));
                }
                if (openCatalog) {
                    openCatalog();
                }
            });
            edit->setRadius(CornerRadii::all(8));
            edit->setHeight(44);
            m_editButton = edit;
            column->addWidget(edit, 0, Qt::AlignHCenter);
        }
        column->addStretch(1);
        m_list = empty;
        m_listSlot->addWidget(empty, 1);
        return;
    }
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* panel = new TileParts::FilledBlock(
        [](const QWidget* w) { return AppTheme::subtleOverlay(w, 0.025); }, {}, 12);
    auto* panelLayout = TileParts::column(panel, 8, 8, 8, 8);
    QPointer<ReorderWidgetsSheet> self(this);
    m_rows = new ReorderableColumn([self](int from, int to) {
        if (self) {
            self->move(from, to);
        }
    });
    QList<QWidget*> rows;
    QStringList keys;
    const QStringList titles = rowTitles();
    for (int i = 0; i < m_draft.size(); ++i) {
        auto* card = new ReorderSheetLocal::RowCard;
        card->setAccessibleName(titles.at(i));
        auto* line = TileParts::row(card, 10, 10, 14, 10, 10);
        line->addWidget(m_rows->makeHandle(i, 18, 0.6), 0, Qt::AlignVCenter);
        line->addWidget(TileParts::text(titles.at(i), TextStyles::tileTitle, TileParts::kPrimary),
                        1);
        rows.append(card);
        keys.append(m_draft.at(i).shapeId());
    }
    m_rows->setRows(rows, keys, 3);
    panelLayout->addWidget(m_rows);
    panelLayout->addStretch(1);
    scroll->setWidget(panel);
    m_list = scroll;
    m_listSlot->addWidget(scroll, 1);
}

void ReorderWidgetsSheet::refreshButtons()
{
    m_save->setBusy(m_saving);
    QPointer<ReorderWidgetsSheet> self(this);
    static_cast<TextActionButton*>(m_cancel)->setOnPressed(m_saving ? std::function<void()>()
                                                                    : [self] {
                                                                          if (self) {
                                                                              self->cancel();
                                                                          }
                                                                      });
}

void ReorderWidgetsSheet::move(int oldIndex, int newIndex)
{
    if (m_saving || oldIndex < 0 || oldIndex >= m_draft.size()) {
        return;
    }
    const WidgetCustomization moved = m_draft.takeAt(oldIndex);
    const int target = std::clamp(oldIndex < newIndex ? newIndex - 1 : newIndex, 0,
                                  static_cast<int>(m_draft.size()));
    m_draft.insert(target, moved);
    rebuildList();
}

void ReorderWidgetsSheet::cancel()
{
    if (m_saving) {
        return;
    }
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        route->pop(QVariant(false));
    }
}

QCoro::Task<void> ReorderWidgetsSheet::save()
{
    QPointer<DashboardConfigViewModel> config = m_params.options.config;
    if (m_saving || !config) {
        co_return;
    }
    m_saving = true;
    refreshButtons();
    QPointer<ReorderWidgetsSheet> self(this);
    const auto showMessage = m_params.options.showMessage;
    const QStringList order = draftShapeIds();
    const bool saved = co_await config->reorderVisible(order);
    if (!self) {
        co_return;
    }
    m_saving = false;
    refreshButtons();
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        route->pop(QVariant(saved));
    }
    if (!saved && showMessage) {
        const std::optional<QString> message = config ? config->errorMessage() : std::nullopt;
        showMessage(message && !message->isEmpty() ? *message
                                                   : QStringLiteral("Couldn't save order"));
    }
}

QCoro::Task<bool> showReorderWidgetsSheet(QWidget* context,
                                          std::function<void()> onOpenWidgetCatalog,
                                          QList<std::pair<QString, QString>> titles)
{
    co_return co_await showReorderWidgetsSheetWith(context, std::move(onOpenWidgetCatalog),
                                                   std::move(titles), {});
}

QCoro::Task<bool> showReorderWidgetsSheetWith(QWidget* context,
                                              std::function<void()> onOpenWidgetCatalog,
                                              QList<std::pair<QString, QString>> titles,
                                              DashboardEditing::Options options)
{
    ReorderWidgetsSheet::Params params;
    params.titles = std::move(titles);
    params.onOpenWidgetCatalog = std::move(onOpenWidgetCatalog);
    params.options = DashboardEditing::completed(std::move(options), context);
    const int windowHeight = context && context->window() ? context->window()->height() : 800;
    ElegantSheetBuilder builder = [params = std::move(params),
                                   windowHeight](QWidget*) mutable -> QWidget* {
        auto* sheet = new ReorderWidgetsSheet(std::move(params));
        sheet->setFixedHeight(static_cast<int>(windowHeight * 0.75));
        return sheet;
    };
    ElegantRawSheetOptions sheetOptions;
    sheetOptions.shape = CornerRadii::top(18);
    const std::optional<bool> result =
        co_await showElegantRawSheet<bool>(context, std::move(builder), sheetOptions);
    co_return result.value_or(false);
}

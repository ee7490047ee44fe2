#include "pages/home/team_switching_page.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// A column centred in the page, at most 420 wide; its wrapped lines get the height they need.
QWidget* switchingColumn(QVBoxLayout*& rows)
{
    auto* outer = new QWidget;
    auto* centre = new QVBoxLayout(outer);
    centre->addStretch(1);
    auto* band = new QHBoxLayout;
    auto* column = new QWidget;
    column->setMaximumWidth(ZoomScope::pxi(outer, 420));
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    rows = new QVBoxLayout(column);
    rows->setContentsMargins(ZoomScope::pxi(outer, 24), 0, ZoomScope::pxi(outer, 24), 0);
    rows->setSpacing(ZoomScope::pxi(outer, 16));
    band->addStretch(1);
    band->addWidget(column, 4);
    band->addStretch(1);
    centre->addLayout(band);
    centre->addStretch(1);
    return outer;
}

} // namespace

TeamSwitchingPage::TeamSwitchingPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
{
    Q_ASSERT(m_controller);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_states = new PageStates(
        {.loading = [this] { return buildSwitching(); },
         .empty = {},
         .error = [this](const QString&, const std::function<void()>&) { return buildFailed(); },
         .content = {}});
    layout->addWidget(m_states);
    connect(m_controller.get(), &TeamSwitchingController::changed, this,
            &TeamSwitchingPage::refresh);
    refresh();
    m_controller->start();
}

TeamSwitchingPage::~TeamSwitchingPage() = default;

void TeamSwitchingPage::refresh()
{
    if (m_controller->phase() == TeamSwitchingController::Phase::failed) {
        m_states->showError(m_controller->errorText());
    } else {
        m_states->showLoading();
    }
}

QWidget* TeamSwitchingPage::buildSwitching() const
{
    QVBoxLayout* rows = nullptr;
    QWidget* outer = switchingColumn(rows);
    auto* loader = new CircularLoader;
    loader->setLoaderSize(32);
    loader->setStrokeWidth(3);
    loader->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
    loader->setAccessibleName(u"Switching"_s);
    rows->addWidget(loader, 0, Qt::AlignHCenter);
    auto* text =
        new StyledTextLabel(m_controller->progressText(), AppTheme::bodyLarge, LabelStyles::muted);
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    rows->addWidget(text);
    return outer;
}

QWidget* TeamSwitchingPage::buildFailed()
{
    QVBoxLayout* rows = nullptr;
    QWidget* outer = switchingColumn(rows);
    rows->addWidget(
        new LineIconView(AppIcons::circleExclamationPoint, 40,
                         [](const QWidget* w) { return AppTheme::tokens(w).statusDanger; }),
        0, Qt::AlignHCenter);
    auto* text =
        new StyledTextLabel(m_controller->errorText(), AppTheme::bodyLarge, LabelStyles::primary);
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    rows->addWidget(text);
    rows->addSpacing(ZoomScope::pxi(this, 8));
    auto* retry = new PrimaryButton(u"Try again"_s, [this] { m_controller->retry(); });
    retry->setAccessibleName(u"Try again"_s);
    rows->addWidget(retry, 0, Qt::AlignHCenter);
    const QString stay = m_controller->stayText();
    auto* stayButton = new TextActionButton(
        stay, AppTheme::labelMedium, [](const QWidget* w) { return AppTheme::txtSecondary(w); },
        [this] { m_controller->stay(); });
    stayButton->setAccessibleName(stay);
    rows->addWidget(stayButton, 0, Qt::AlignHCenter);
    return outer;
}

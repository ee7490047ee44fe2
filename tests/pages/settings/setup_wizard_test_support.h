#pragma once

#include "support/finish_animations.h"
#include "support/gallery_support.h"

#include "services/tst_dio_client_support.h"

#include "pages/settings/connectors/setup_wizard_frame.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"

#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QTest>

#include <utility>

// What the set-up wizard tests share: typing into a field as a user would, the text of the
// error box, the way from the first step to the entry step, and the gallery's rows and
// pictures.
namespace SetupWizardTestSupport {

inline void typeInto(ElegantTextField* field, const QString& text)
{
    auto* line = qobject_cast<QLineEdit*>(field->editor());
    QVERIFY(line);
    line->setFocus();
    line->selectAll();
    line->insert(text);
    if (text.isEmpty()) {
        QTest::keyClick(line, Qt::Key_Backspace);
    }
}

inline QString errorShown(SetupWizardFrame* page)
{
    if (!page->errorBox()->isVisibleTo(page)) {
        return {};
    }
    auto* text = page->errorBox()->findChild<StyledTextLabel*>(QStringLiteral("tinted-box-text"));
    return text ? text->text() : QString();
}

// "Continue", then the slide to the entry step, run to its end.
inline void toEntryStep(SetupWizardFrame* page)
{
    page->primaryButton()->click();
    finishAnimations(page->pager());
    QTRY_VERIFY_WITH_TIMEOUT(!page->pager()->isSliding(), 2000);
}

// The gallery's rows: each (wizard, state) pair in light and in dark, under the columns
// `wizardColumn`, "state" and "dark".
inline void addShotRows(const QList<std::pair<const char*, const char*>>& shots,
                        const char* wizardColumn = "wizard")
{
    QTest::addColumn<QString>(wizardColumn);
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("dark");
    for (const auto& [wizard, state] : shots) {
        for (bool dark : {false, true}) {
            QTest::addRow("%s %s %s", wizard, state, dark ? "dark" : "light")
                << QString::fromLatin1(wizard) << QString::fromLatin1(state) << dark;
        }
    }
}

// Once the slide of `pager` (when given) and the fades under `host` (the buttons fade between their
// enabled and disabled looks) have run to their ends, writes "<name>_<look>" at `size`.
inline void saveShot(QWidget* host, SetupStepPager* pager, const QString& name, bool dark,
                     QSize size)
{
    finishAnimations(host);
    if (pager) {
        QTRY_VERIFY_WITH_TIMEOUT(!pager->isSliding(), 2000);
    }
    QVERIFY(
        !Gallery::save(host, name + QLatin1Char('_') + Gallery::tag(dark, 1.0), size).isEmpty());
}

// The base of the wizard test classes whose every test function runs against a fresh fake
// service, reached over HTTP.
class WizardServiceTestCase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
    }

    void cleanup() { m_fixture.tearDown(); }

protected:
    DioTestSupport::Fixture m_fixture;
};

} // namespace SetupWizardTestSupport

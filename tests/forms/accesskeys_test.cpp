// Alt and a letter among a window's own controls: which control it reaches and what it does there.
#include "platform/forms/accesskeys.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace {

struct KeyWindow : QWidget {
    QLineEdit* edit = new QLineEdit(this);
    QLabel* label = new QLabel(QStringLiteral("&Name"), this);
    QLineEdit* name = new QLineEdit(this);
    QPushButton* go = new QPushButton(QStringLiteral("&Go"), this);
    QPushButton* give = new QPushButton(QStringLiteral("&Give"), this);
    QPushButton* off = new QPushButton(QStringLiteral("&Off"), this);
    QTabBar* tabs = new QTabBar(this);
    KeyWindow()
    {
        // The label's access key hands the focus to its buddy, so Alt+N ends in the name box and
        // never on the label itself.
        label->setBuddy(name);
        // With the button disabled, O is left to the tab "&One": after Alt+T selects tab 1, Alt+O
        // brings the selection back to 0.
        off->setEnabled(false);
        tabs->addTab(QStringLiteral("&One"));
        tabs->addTab(QStringLiteral("&Two"));
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::vector<QWidget*>{edit, label, name, go, give, off, tabs})
            layout->addWidget(w);
    }
};

} // namespace

TEST(AccessKeys, ALetterReachesTheOneEnabledControlOnItAndASharedOneOnlyMovesTheFocus)
{
    struct Case {
        const char* name;
        std::vector<Qt::Key> letters;
        std::function<QWidget*(KeyWindow&)> focus; // where the focus ends
        int tab;                                   // the tab selected at the end
    };
    const Case cases[] = {
        {"a label names its text box", {Qt::Key_N}, [](KeyWindow& w) { return w.name; }, 0},
        {"a tab is selected", {Qt::Key_T}, [](KeyWindow& w) { return w.edit; }, 1},
        {"a disabled button leaves its letter to the tab", {Qt::Key_T, Qt::Key_O},
         [](KeyWindow& w) { return w.edit; }, 0},
        {"two buttons on one letter take the focus in turn", {Qt::Key_G}, [](KeyWindow& w) { return w.go; }, 0},
        {"and on", {Qt::Key_G, Qt::Key_G}, [](KeyWindow& w) { return w.give; }, 0},
        {"and round", {Qt::Key_G, Qt::Key_G, Qt::Key_G}, [](KeyWindow& w) { return w.go; }, 0},
        {"a letter nothing has", {Qt::Key_X}, [](KeyWindow& w) { return w.edit; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per case, so the focus and the selected tab never carry over from an
        // earlier case.
        KeyWindow window;
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The focus starts in a box with no letter of its own, where a letter nothing has must
        // leave it.
        window.edit->setFocus();
        // G belongs to two enabled buttons, so pressing it only moves the focus between them; the
        // spies check that no case ever clicks either one.
        QSignalSpy goes(window.go, &QPushButton::clicked);
        QSignalSpy gives(window.give, &QPushButton::clicked);
        for (Qt::Key letter : c.letters)
            QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
        QTest::qWait(150); // longer than an animated click
        EXPECT_EQ(QApplication::focusWidget(), c.focus(window));
        EXPECT_EQ(window.tabs->currentIndex(), c.tab);
        EXPECT_EQ(goes.count() + gives.count(), 0);
        // A letter pressed with Alt must not be typed into either text box.
        EXPECT_EQ(window.edit->text(), "");
        EXPECT_EQ(window.name->text(), "");
    }
}

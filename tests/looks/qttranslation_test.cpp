// Qt's own texts follow the interface language: the buttons of a real message box are Dutch
// after the switch to Dutch and English again after the switch back.
#include "platform/dialogs/messageservice.h"
#include "shell/uitext.h"
#include "tests/looks/realmessagebox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

// Shows a question through the real message service, reads the button texts of the box once it
// is up and answers it with its last button.
QStringList ButtonsOfRealQuestion(dialogs::Buttons buttons)
{
    QStringList texts;
    AnswerRealMessageBox(QStringLiteral("?"), dialogs::Icon::Question, buttons, {}, [&](QMessageBox& box) {
        const QList<QAbstractButton*> shown = box.buttons();
        for (QAbstractButton* b : shown)
            texts << b->text().remove(u'&');
        shown.back()->click();
    });
    texts.sort();
    return texts;
}

} // namespace

TEST(QtTranslation, MessageBoxButtonsFollowTheLanguage)
{
    struct Case {
        int language;
        dialogs::Buttons buttons;
        QStringList expected; // sorted
    };
    const Case cases[] = {
        {LanguageDutch, dialogs::Buttons::YesNoCancel, {"Annuleren", "Ja", "Nee"}},
        {LanguageDutch, dialogs::Buttons::OKCancel, {"Annuleren", "OK"}},
        {LanguageDutch, dialogs::Buttons::RetryCancel, {"Annuleren", "Opnieuw proberen"}},
        {LanguageEnglish, dialogs::Buttons::YesNoCancel, {"Cancel", "No", "Yes"}},
        {LanguageDutch, dialogs::Buttons::YesNo, {"Ja", "Nee"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SetLanguageCode(c.language);
        EXPECT_EQ(ButtonsOfRealQuestion(c.buttons), c.expected);
    }
    SetLanguageCode(LanguageEnglish);
}

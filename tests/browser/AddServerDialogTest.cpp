// Dialog 110 "Ajouter un serveur": what OK leaves in the address, and that an address of
// spaces only keeps the dialog open.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "shell/browser/AddServerDialog.h"
#include "tests/browser/BrowserTestSupport.h"

namespace pilezo2::browser {
namespace {

class AddServer : public ::testing::Test {
 protected:
  // Widgets need the one shared QApplication to exist before they are built.
  void SetUp() override { testing::testApplication(); }
  // Buttons are found by object name: "1" is OK and "2" is Cancel.
  static void clickOk(QDialog& dialog) { dialog.findChild<QPushButton*>("1")->click(); }
};

TEST_F(AddServer, ShowsItsCaptionEditAndExamples) {
  AddServerDialog dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Ajouter un serveur");
  EXPECT_EQ(dialog.addressEdit().objectName(), "1019");
  EXPECT_EQ(dialog.addressEdit().maxLength(), 31);
  QString examples;
  // Every example line is a QLabel child of "examples"; their texts are joined with newlines so
  // that single markers can be searched for.
  for (const QLabel* line : dialog.findChild<QWidget*>("examples")->findChildren<QLabel*>()) {
    examples += line->text() + "\n";
  }
  EXPECT_TRUE(examples.startsWith("Exemples d'adresses valides :"));
  for (const char* marker : {"192.168.0.1", "192.168.0.1:5002", "<ip>", "<ip:port>", "<nom>", "<nom:port>"}) {
    EXPECT_TRUE(examples.contains(marker)) << marker;
  }
  EXPECT_EQ(dialog.findChild<QPushButton*>("2")->text(), "&Annuler");
}

TEST_F(AddServer, OkKeepsTheAddressWithoutSpacesAndStaysOpenWhenNothingIsLeft) {
  struct Case {
    const char* typed;
    bool accepted;
    const char* address;
  };
  const Case cases[] = {
      {"", false, ""},
      {"   ", false, ""},
      {" 10.0.0.5 : 6000 ", true, "10.0.0.5:6000"},
      {"pilezo.exemple.org", true, "pilezo.exemple.org"},
  };
  for (const Case& c : cases) {
    AddServerDialog dialog(nullptr);
    // Shown so that isVisible tells whether OK closed it.
    dialog.show();
    dialog.addressEdit().setText(c.typed);
    clickOk(dialog);
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.typed;
    EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(dialog.address(), c.address);
    }
  }
}

TEST_F(AddServer, AnEmptyAddressLetsTheDialogTakeAnotherTry) {
  AddServerDialog dialog(nullptr);
  dialog.show();
  clickOk(dialog);
  ASSERT_TRUE(dialog.isVisible());
  dialog.addressEdit().setText("192.168.0.1");
  clickOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.address(), "192.168.0.1");
}

// A typed port outside 1..65535, or one that is no number, is refused with a warning
// captioned "Erreur"; the dialog stays open for another try.
TEST_F(AddServer, APortOutOfRangeIsRefusedWithAWarning) {
  for (const char* typed : {"127.0.0.1:99999", "127.0.0.1:70000", "127.0.0.1:0", "h:", "h:12ab"}) {
    SCOPED_TRACE(typed);
    AddServerDialog dialog(nullptr);
    dialog.show();
    dialog.addressEdit().setText(typed);
    QString caption, text;
    // Acts on the next QMessageBox from inside its own event loop, records it, and accepts it so
    // that the click returns.
    testing::OnModal<QMessageBox> box([&](QMessageBox& shown) {
      caption = shown.windowTitle();
      text = shown.text();
      shown.accept();
    });
    clickOk(dialog);
    EXPECT_EQ(box.seen(), 1);
    EXPECT_EQ(caption, "Erreur");
    EXPECT_EQ(text, QString::fromLatin1("Le port doit \xeatre compris entre 1 et 65535."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
  }
  // 65535, the top of the range, is still accepted.
  AddServerDialog dialog(nullptr);
  dialog.show();
  dialog.addressEdit().setText("127.0.0.1:65535");
  clickOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(AddServer, CancelClosesWithoutAnAddress) {
  AddServerDialog dialog(nullptr);
  // exec blocks, so the watcher types an address and presses Cancel inside the loop; the typed
  // text must not become the address.
  testing::OnModal<AddServerDialog> cancel([](AddServerDialog& shown) {
    shown.addressEdit().setText("10.0.0.1");
    shown.findChild<QPushButton*>("2")->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(dialog.address(), "");
}

}  // namespace
}  // namespace pilezo2::browser

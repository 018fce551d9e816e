#pragma once
// Dialog 110 "Ajouter un serveur": one address, with examples of what it may look like.
#include <QDialog>
#include <string>

class QLineEdit;

namespace pilezo2::browser {

inline constexpr int kAddressEditId = 1019;
// What the edit gives the address buffer.
inline constexpr std::size_t kAddressChars = 31;

class AddServerDialog : public QDialog {
 public:
  explicit AddServerDialog(QWidget* parent);
  // Windows-1252, without spaces; set when the dialog closed with OK.
  const std::string& address() const { return address_; }
  QLineEdit& addressEdit() { return *edit_; }

 private:
  void onOk();

  QLineEdit* edit_;
  std::string address_;
};

}  // namespace pilezo2::browser

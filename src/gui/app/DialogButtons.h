#pragma once

class QDialog;
class QDialogButtonBox;

namespace varelo {

// OK and Cancel for a dialog, wired to its accept() and reject(); the caller lays the box out.
QDialogButtonBox* OkCancelButtons(QDialog& dialog);

}  // namespace varelo

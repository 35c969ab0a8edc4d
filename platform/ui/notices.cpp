/*
 * Maps each Notice to its kind of box. ShowNotices shows each notice in list order, one after
 * another.
 */
#include "platform/ui/notices.h"

#include "platform/dialogs.h"

namespace corvane {

void ShowNotice(const Notice& notice) {
    switch (notice.As) {
        case Notice::Shown::Box:
            // Only the Box kind passes the application title as the caption.
            MessageBox(notice.Text, kApplicationTitle);
            return;
        case Notice::Shown::Simple:
            ShowMessage(notice.Text);
            return;
        case Notice::Shown::Exception:
            ShowException(notice.Text);
            return;
    }
}

void ShowNotices(const Notices& notices) {
    for (const Notice& notice : notices)
        ShowNotice(notice);
}

}  // namespace corvane

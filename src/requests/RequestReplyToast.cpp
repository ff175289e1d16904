/*
 * Closes the speech toast by clearing the flag IsToastShowing reads.
 */
#include "requests/RequestReplyToast.h"

void RequestReplyToast::CloseToast() {
    if (current == nullptr || !current->isShowing) return;
    current->isShowing = false;
}

/*
 * Closes the general toast, then the request reply toast.
 */
#include "requests/RequestReplyToast.h"
#include "ui/ToastMessage.h"
#include "units/UtilGeneral.h"

void UtilGeneral::CloseAllToasts() {
    ToastMessage::CloseToast();
    RequestReplyToast::CloseToast();
}

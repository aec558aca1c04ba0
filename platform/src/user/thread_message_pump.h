// The pump that receives a thread's thread messages: a QObject living in that thread.
#pragma once

class QObject;

namespace rk {

// Creates the calling thread's pump. The thread registry owns it and deletes it in the same thread.
QObject* CreateMessagePump();

}  // namespace rk

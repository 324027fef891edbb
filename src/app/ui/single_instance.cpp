// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/single_instance.h"

#include <QDir>
#include <QEventLoop>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Lets starts on one data file meet through a lock and a local socket, both named from the same
// key. The start that holds the lock listens and answers; a later one connects, sends one line and
// waits for one line back. Both texts end in a newline because each side reads only once a whole
// line has arrived.
constexpr char kAsk[] = "dunro: al frente\n";
constexpr char kAnswer[] = "dunro: voy\n";

}  // namespace

std::string CSingleInstance::MeetingFolder() {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return (runtime.isEmpty() ? QDir::tempPath() : runtime).toStdString();
}

CSingleInstance::CSingleInstance(const std::string& databasePath, const std::string& folder) {
  const std::string meeting = folder.empty() ? MeetingFolder() : folder;
  const std::string key = InstanceKey(databasePath);
  m_socketPath = meeting + "/" + key + ".socket";
  m_lock = std::make_unique<InstanceLock>(meeting, key);
  if (!m_lock->Held() || !m_lock->Usable()) return;
  m_server = std::make_unique<QLocalServer>();
  // The claim is ours, so a socket left there belongs to a start that was killed.
  QLocalServer::removeServer(QString::fromStdString(m_socketPath));
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(QString::fromStdString(m_socketPath))) {
    // The claim stays held: IsFirst() is still true, but a later start gets no answer and gives up
    // at its timeout.
    m_server.reset();
    return;
  }
  connect(m_server.get(), &QLocalServer::newConnection, this, &CSingleInstance::Answer);
}

CSingleInstance::~CSingleInstance() = default;

void CSingleInstance::Answer() {
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // A line may come in pieces; readyRead fires again with the rest.
      if (!socket->canReadLine()) return;
      const bool asked = socket->readLine() == kAsk;
      if (asked) {
        socket->write(kAnswer);
        socket->flush();
      }
      // The reply goes out before the signal, so the asker does not wait for whatever the slots
      // do.
      socket->disconnectFromServer();
      if (asked) emit comeForwardRequested();
    });
  }
}

bool CSingleInstance::AskFirstToComeForward(int timeoutMs) {
  QLocalSocket socket;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  bool answered = false;
  connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(&socket, &QLocalSocket::connected, &loop, [&] { socket.write(kAsk); });
  connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
    if (!socket.canReadLine()) return;
    answered = socket.readLine() == kAnswer;
    loop.quit();
  });
  // The first start may not be listening yet: it is asked again until the time is up.
  connect(&socket, &QLocalSocket::errorOccurred, &loop, [&] {
    // With the default 5000 ms, a 100 ms pause allows at most about fifty tries. A retry still
    // pending on return dies with the loop, its context.
    QTimer::singleShot(100, &loop, [&] {
      if (socket.state() == QLocalSocket::UnconnectedState) socket.connectToServer(QString::fromStdString(m_socketPath));
    });
  });
  timer.start(timeoutMs);
  socket.connectToServer(QString::fromStdString(m_socketPath));
  // Events go on while waiting: in a test the first start is this very process.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // Still false after a timeout or a different reply.
  return answered;
}

/*
 * Serves canned HTTP replies on loopback from one background thread. serve polls the listener and
 * accepts one connection at a time for handle, which reads up to the blank line after the headers,
 * records the request, and then answers, stays silent or trickles, as the Reply style says. Every
 * wait is a 20 ms poll, so each loop rechecks stopping, which turns true once the destructor runs
 * or the lifetime passes. The destructor joins the thread before closing the listener.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
    constexpr int pollStepMs = 20;

    // A listening socket on 127.0.0.1 with a port the system picks; -1 on failure.
    int openListener (int& port)
    {
        const int fd = ::socket (AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, and getsockname reads back which one it chose.
        address.sin_port = 0;
        socklen_t length = sizeof (address);

        // A failure at any step closes the socket, returns -1 and leaves port unchanged.
        if (fd < 0
            || ::bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
            || ::listen (fd, 8) != 0
            || ::getsockname (fd, reinterpret_cast<sockaddr*> (&address), &length) != 0)
        {
            if (fd >= 0)
                ::close (fd);
            return -1;
        }

        port = ntohs (address.sin_port);
        return fd;
    }

    // True only when the event is ready within one 20 ms step, so callers loop and recheck
    // stopping between waits.
    bool waitFor (int fd, short events)
    {
        pollfd p { fd, events, 0 };
        return ::poll (&p, 1, pollStepMs) > 0;
    }
}

LoopbackHttpServer::Reply LoopbackHttpServer::answer (int status, std::string body, std::string extraHeaderLines)
{
    Reply r;
    // Content-Length is the body's byte count, so body "ok" gives Content-Length: 2. Extra lines
    // are appended as given, so each must end in its own CRLF before the blank line that handle
    // adds.
    r.head = "HTTP/1.1 " + std::to_string (status) + " X\r\nContent-Length: " + std::to_string (body.size())
           + "\r\nConnection: close\r\n" + extraHeaderLines;
    r.body = std::move (body);
    return r;
}

LoopbackHttpServer::LoopbackHttpServer (Reply replyToGive, std::chrono::milliseconds lifetime)
    : reply (std::move (replyToGive)), endOfLife (std::chrono::steady_clock::now() + lifetime)
{
    listener = openListener (listeningPort);

    // Without a listener no thread starts, so connections fail and requestCount stays 0.
    if (listener >= 0)
        thread = std::thread ([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Set before the join so that serve and any send or read loop leave within one poll step.
    stopRequested = true;

    if (thread.joinable())
        thread.join();

    if (listener >= 0)
        ::close (listener);
}

juce::String LoopbackHttpServer::url (const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String (listeningPort) + path;
}

std::string LoopbackHttpServer::lastRequest() const
{
    const std::lock_guard<std::mutex> lock (requestLock);
    return lastRequestText;
}

int LoopbackHttpServer::closedPort()
{
    int port = 0;
    const int fd = openListener (port);
    ::close (fd); // the port is free again and nothing listens on it
    return port;
}

bool LoopbackHttpServer::stopping() const
{
    return stopRequested || std::chrono::steady_clock::now() > endOfLife;
}

void LoopbackHttpServer::serve()
{
    while (! stopping())
    {
        if (! waitFor (listener, POLLIN))
            continue;

        const int connection = ::accept (listener, nullptr, nullptr);

        if (connection >= 0)
        {
            handle (connection);
            ::close (connection);
        }
    }
}

void LoopbackHttpServer::handle (int connection)
{
    std::string request;
    char buffer[1024];

    // Reads only until the header terminator and never waits for a request body. If the client
    // closes or recv fails, it returns before the request is recorded or counted.
    while (! stopping() && request.find ("\r\n\r\n") == std::string::npos)
    {
        if (! waitFor (connection, POLLIN))
            continue;

        const auto got = ::recv (connection, buffer, sizeof (buffer), 0);
        if (got <= 0)
            return;

        request.append (buffer, (size_t) got);
    }

    {
        const std::lock_guard<std::mutex> lock (requestLock);
        lastRequestText = request;
    }
    ++requests;

    using Style = Reply::Style;

    if (reply.style == Style::silent)
    {
        // recv returning 0 means the client closed. Until then, or until stopping, the connection
        // is held open and gets no reply.
        while (! stopping() && ::recv (connection, buffer, sizeof (buffer), MSG_DONTWAIT) != 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (pollStepMs));
        return;
    }

    // The added CRLF is the blank line that ends the headers.
    const auto head = reply.head + "\r\n";
    if (! sendAll (connection, head.data(), head.size()))
        return;

    if (reply.style == Style::answer)
    {
        sendAll (connection, reply.body.data(), reply.body.size());
        return;
    }

    // Cycles through the body. With 8 bytes per tick and the body "abc", the pieces are
    // "abcabcab", then "cabcabca", each sent trickleTickMs apart.
    for (size_t pos = 0; ! stopping(); pos += (size_t) reply.trickleBytesPerTick)
    {
        std::string piece;
        for (int i = 0; i < reply.trickleBytesPerTick; ++i)
            piece += reply.body[(pos + (size_t) i) % reply.body.size()];

        if (! sendAll (connection, piece.data(), piece.size()))
            return;

        std::this_thread::sleep_for (std::chrono::milliseconds (reply.trickleTickMs));
    }
}

// Gives up when the client goes away or the server stops.
bool LoopbackHttpServer::sendAll (int connection, const char* data, size_t size)
{
    while (size > 0 && ! stopping())
    {
        if (! waitFor (connection, POLLOUT))
            continue;

        const auto sent = ::send (connection, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;

        data += sent;
        size -= (size_t) sent;
    }

    // False when stopping cut the send short.
    return size == 0;
}

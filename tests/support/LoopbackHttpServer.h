#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

// A tiny HTTP server on 127.0.0.1 for tests of code that makes web requests. It
// answers every request the same way, one connection at a time, on its own
// thread, and stops by itself after its lifetime even if a test forgets it.
class LoopbackHttpServer
{
public:
    struct Reply
    {
        enum class Style
        {
            answer,  // head and body at once
            silent,  // accepts, reads the request, never answers
            trickle  // head at once, then the body a few bytes at a time, for ever
        };

        Style style = Style::answer;
        std::string head;   // status line and headers, without the blank line
        std::string body;   // the body (answer) or the bytes repeated (trickle)
        int trickleBytesPerTick = 8;
        int trickleTickMs = 20;
    };

    // "HTTP/1.1 <status> X" with Content-Length, Connection: close and any extra lines.
    static Reply answer (int status, std::string body, std::string extraHeaderLines = {});

    explicit LoopbackHttpServer (Reply reply, std::chrono::milliseconds lifetime = std::chrono::seconds (20));
    ~LoopbackHttpServer();

    int port() const noexcept { return listeningPort; }
    juce::String url (const juce::String& path) const;

    int requestCount() const noexcept { return requests.load(); }
    std::string lastRequest() const;

    // A loopback port on which nothing listens (connections are refused).
    static int closedPort();

private:
    void serve();
    void handle (int connection);
    bool sendAll (int connection, const char* data, size_t size);
    bool stopping() const;

    Reply reply;
    std::chrono::steady_clock::time_point endOfLife;
    int listener = -1;
    int listeningPort = 0;
    std::atomic<bool> stopRequested { false };
    std::atomic<int> requests { 0 };
    mutable std::mutex requestLock;
    std::string lastRequestText;
    std::thread thread;
};

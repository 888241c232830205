/*
 * Serves a minimal HTTP endpoint on a port the system picks, for tests that need to control each
 * answer. One thread accepts a connection, reads one request, stores it with its arrival time,
 * takes the next scripted Answer and replies or leaves the connection hanging. The test thread
 * adds answers with Then and looks at the stored requests through requests and WaitFor; a mutex
 * guards the script and the request list they share. An answer has to be scripted before its
 * request arrives, or that request gets a plain 200.
 */
#pragma once
// A collector on the loopback address for the analytics tests: answers each request as told and keeps
// what it was sent.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace analyticskit {

struct Answer {
    int status = 200;
    std::string retryAfter;  // the header's value, when set
    bool hang = false;       // read the request, never answer
};

class LoopbackCollector {
public:
    LoopbackCollector() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // The address was bound with port 0, which lets the system choose a free port; getsockname
        // reads back which one, for url().
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 16);
        // Started after listen, so a client can connect as soon as the constructor returns, even
        // if the thread has not reached accept yet.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackCollector() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
    // Answers for the next requests, in order; after them, 200.
    void Then(Answer a) {
        std::lock_guard<std::mutex> l(m_);
        script_.push_back(a);
    }
    struct Request {
        std::string head, body;
        std::chrono::steady_clock::time_point at;  // when it was read whole
    };
    // Returns a copy taken under the lock, because the serving thread may grow the list at any
    // time.
    std::vector<Request> requests() const {
        std::lock_guard<std::mutex> l(m_);
        return requests_;
    }
    // Waits (at most `seconds`) until `n` requests have come.
    bool WaitFor(size_t n, double seconds = 5) const {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (requests().size() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One last look, for a request that came during the final sleep.
        return requests().size() >= n;
    }

private:
    void Serve() {
        while (!stop_) {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string in;
            char buf[4096];
            // npos until the end of the headers has been seen; after that, the full size of the
            // request in bytes.
            size_t need = std::string::npos;
            while (need == std::string::npos || in.size() < need) {
                ssize_t n = ::read(c, buf, sizeof buf);
                if (n <= 0) break;
                in.append(buf, static_cast<size_t>(n));
                size_t h = in.find("\r\n\r\n");
                if (h != std::string::npos && need == std::string::npos) {
                    size_t cl = in.find("Content-Length: ");
                    size_t length = cl == std::string::npos ? 0 : std::stoul(in.substr(cl + 16));
                    // Headers, the 4 bytes of the blank line, then the body: with the blank line
                    // at 100 and a length of 50, reading goes on until 154 bytes are in. Without a
                    // Content-Length the body counts as empty.
                    need = h + 4 + length;
                }
            }
            Answer a;
            {
                // The request is stored and its answer taken under one lock, before anything is
                // written back. WaitFor can therefore return before the client has its reply.
                std::lock_guard<std::mutex> l(m_);
                size_t h = in.find("\r\n\r\n");
                requests_.push_back({in.substr(0, h), h == std::string::npos ? "" : in.substr(h + 4),
                                     std::chrono::steady_clock::now()});
                if (!script_.empty()) {
                    a = script_.front();
                    script_.pop_front();
                }
            }
            if (a.hang) {
                hung_.push_back(c);  // kept open, never answered
                continue;
            }
            // The connection is closed after each reply, as this loop reads one request per
            // accept.
            std::string out =
                "HTTP/1.1 " + std::to_string(a.status) + " X\r\nContent-Length: 0\r\nConnection: close\r\n";
            if (!a.retryAfter.empty()) out += "Retry-After: " + a.retryAfter + "\r\n";
            out += "\r\n";
            (void)!::write(c, out.data(), out.size());
            ::close(c);
        }
        for (int c : hung_) ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex m_;
    std::deque<Answer> script_;
    std::vector<Request> requests_;
    // Used by the serving thread alone, so it needs no lock.
    std::vector<int> hung_;
    std::thread thread_;
};

}  // namespace analyticskit

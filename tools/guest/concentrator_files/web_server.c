/* The concentrator's web server: the files below /www on port 80, over connections that stay open. Each request is
 * written to the console as "Web server: GET path". */
#include <fcntl.h>
#include <netinet/in.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

enum { MAX_REQUEST = 4096, CHUNK = 16384 };

static int send_all(int connection, const char* data, size_t size) {
    while (size > 0) {
        ssize_t sent = send(connection, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return -1;
        data += sent, size -= (size_t)sent;
    }
    return 0;
}

static int answer(int connection, const char* request) {
    char path[MAX_REQUEST] = "/www";
    if (sscanf(request, "GET %4000s", path + 4) != 1 || strstr(path, ".."))
        return -1;
    printf("Web server: GET %s\n", path + 4);
    fflush(stdout);
    int file = open(path, O_RDONLY);
    struct stat status;
    char header[256];
    if (file < 0 || fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (file >= 0)
            close(file);
        static const char missing[] = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
        return send_all(connection, missing, sizeof missing - 1);
    }
    int length = snprintf(header, sizeof header, "HTTP/1.1 200 OK\r\nContent-Length: %lld\r\n\r\n",
                          (long long)status.st_size);
    int failed = send_all(connection, header, (size_t)length);
    char chunk[CHUNK];
    ssize_t got;
    while (!failed && (got = read(file, chunk, sizeof chunk)) > 0)
        failed = send_all(connection, chunk, (size_t)got);
    close(file);
    return failed;
}

static void serve(int connection) {
    char buffer[MAX_REQUEST + 1];
    size_t held = 0;
    for (;;) {
        ssize_t got = recv(connection, buffer + held, MAX_REQUEST - held, 0);
        if (got <= 0)
            return;
        held += (size_t)got;
        buffer[held] = 0;
        char* end;
        while ((end = strstr(buffer, "\r\n\r\n")) != NULL) {
            *end = 0;
            if (answer(connection, buffer) != 0)
                return;
            size_t used = (size_t)(end + 4 - buffer);
            memmove(buffer, end + 4, held - used + 1);
            held -= used;
        }
        if (held == MAX_REQUEST)
            return;
    }
}

int main(void) {
    int server = socket(AF_INET, SOCK_STREAM, 0);
    int reuse = 1;
    setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    struct sockaddr_in any = {.sin_family = AF_INET, .sin_port = htons(80)};
    if (bind(server, (struct sockaddr*)&any, sizeof any) != 0 || listen(server, 4) != 0)
        return 1;
    for (;;) {
        int connection = accept(server, NULL, NULL);
        if (connection < 0)
            continue;
        serve(connection);
        close(connection);
    }
}

/* The concentrator's name server: every query gets one answer, the address of the concentrator itself. */
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>

enum { HEADER = 12, QUESTION_TAIL = 5, MAX_QUERY = 512 };

int main(void) {
    static const unsigned char answer[] = {0xC0, 0x0C, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 10, 64, 0, 1};
    int server = socket(AF_INET, SOCK_DGRAM, 0);
    struct sockaddr_in any = {.sin_family = AF_INET, .sin_port = htons(53)};
    bind(server, (struct sockaddr*)&any, sizeof any);
    for (;;) {
        unsigned char query[MAX_QUERY], reply[MAX_QUERY + sizeof answer];
        struct sockaddr_in from;
        socklen_t fromSize = sizeof from;
        int size = recvfrom(server, query, sizeof query, 0, (struct sockaddr*)&from, &fromSize);
        int end = HEADER;
        while (end < size && query[end] != 0)
            end += 1 + query[end];
        end += QUESTION_TAIL;
        if (size <= HEADER || end > size)
            continue;
        memcpy(reply, query, end);
        reply[2] = 0x81, reply[3] = 0x80;
        reply[6] = 0, reply[7] = 1, reply[8] = reply[9] = reply[10] = reply[11] = 0;
        memcpy(reply + end, answer, sizeof answer);
        sendto(server, reply, end + sizeof answer, 0, (struct sockaddr*)&from, fromSize);
    }
}

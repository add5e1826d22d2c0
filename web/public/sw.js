// Installing the online game needs no cached account, arena or asset responses.
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// The arena events' work at each refresh of the match status (every 250 ms): microseconds per
// refresh of the announcer with its news, and of the Modern and the Classic status lines,
// for a quiet arena and for a busy one (a finale of four events, a goblin, a bounty and 40
// event marks, ten of them on the player, a phase changing at every refresh).
//   node benchmarks/web/arena-events.bench.js
import { EventAnnouncer, arenaEventsState } from '../../web/catalogue/index.js';
import { modernStatusLines } from '../../web/arena-screen/arena-status.js';
import { classicStatus } from '../../web/arena-screen/classic-status.js';
import { eventNews } from '../../web/arena-screen/event-news.js';
import { rate } from './rate.js';

const ME = 1;
const REFRESH_MS = 250;
const SHOWN = { classic: false, banners: true };

/** @param {boolean} busy */
function figures(busy) {
  let now = 0;
  const mirror = busy
    ? { phases: [10, 12, 3, 7].map((kind) => ({ kind, phase: 2, endsAt: 600_000 })), finale: 1, goblin: { id: 40, hp: 25, maxHp: 100 }, bountyId: 22 }
    : { phases: [], finale: 0, goblin: null, bountyId: 0 };
  const marks = busy ? Array.from({ length: 40 }, (_, i) => ({ targetId: i % 4 === 0 ? ME : 30 + i, endsAt: 5_000 + i * 400 })) : [];
  const facts = {
    me: ME, nameOf: (id) => (id === 22 ? 'Bot Birch' : null), songs: ['Song: March of Haste, Crescendo 2/5'],
    events: mirror, marks, wild: { deaths: 1, every: 3 }, fx: null,
  };
  const announcer = new EventAnnouncer();
  let refreshes = 0;
  const announce = rate(() => {
    now += REFRESH_MS;
    if (busy) mirror.phases[0].phase = 1 + (refreshes++ % 2);
    return eventNews(announcer.refresh(arenaEventsState(mirror), now, { marks, me: ME }), SHOWN);
  });
  // The status lines at times within the first 25 s, while every event and mark still runs.
  let at = 0;
  const within = () => (at = (at + REFRESH_MS) % 25_000);
  const modern = rate(() => modernStatusLines(facts, within()));
  const classic = rate(() => classicStatus({ ...facts, ladder: false, match: null, phase: null }, within()));
  return { announce, modern, classic };
}

/** @param {number} perSecond */
const micros = (perSecond) => (1e6 / perSecond).toFixed(2);

for (const busy of [false, true]) {
  const { announce, modern, classic } = figures(busy);
  console.log(`${busy ? 'busy ' : 'quiet'} arena: announcer and news ${micros(announce)} us, Modern status lines ${micros(modern)} us, Classic status lines ${micros(classic)} us per refresh`);
}

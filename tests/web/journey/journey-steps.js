// The journey's steps, one script for every form: the way a player walks the whole game, each
// step waiting on what the page shows (a text, a region, the "cv-loading" event) or on a
// message the fake game server received.
import assert from 'node:assert/strict';
import { testCharacter } from '../../fakes/fake-game-server.js';
import { driveShortMatch } from '../../fakes/fake-match.js';
import { answerCommunity } from '../../fakes/fake-community.js';
import { classicArtFolder, serveClassicArt } from '../../fakes/classic-art-files.js';
import { EFFECT, PROJECTILE, SpellFileBuilder } from '../../fixtures/spells/spell-file-builder.js';

export const ACCOUNT = 'Ayla';

/** Whether the Classic stage shows a region. @param {string} id */
export const stageHas = (id) => globalThis.cvClassicStage?.regions.some((region) => region.id === id) ?? false;

/** Whether the stage shows a region once it has painted again. @param {string} id */
const shownAfterPaint = async (id) => {
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  return globalThis.cvClassicStage.regions.some((region) => region.id === id);
};

/** The middle of a region of the Classic stage in the page, once the stage has painted again. @param {string} id */
export const regionMiddle = async (id) => {
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const stage = globalThis.cvClassicStage;
  const box = stage.toClient(stage.regions.find((region) => region.id === id).rect);
  return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
};

const BOT_BIRCH = 22;

/** Two Magician lists, the first spell a projectile the fake's match answers. */
function spellData() {
  const file = new SpellFileBuilder(5, 2)
    .record(1, 'Spark', PROJECTILE, { imagenum: 1, velocity: 200, fatigue: 10, duration_timer: 5000 }).record(2, 'Flame Dart', PROJECTILE)
    .record(3, 'Fire Wall', EFFECT).record(4, 'Shield', EFFECT)
    .list(1, 'Fire Law', { 1: 1, 2: 2, 3: 3 }).list(2, 'Ward Law', { 1: 4 })
    .classTable('magician', [1, 2])
    .build();
  return { ...file, lists: file.lists.map(({ nameField, ...list }) => list) };
}

/**
 * The fake game server's world for a journey: Ember with research to do, the spells, Fort Caldera's files, the community answers and the short match.
 * @param {import('../../fakes/fake-game-server.js').FakeGameServer} server
 * @param {string} root the checkout, whose build holds the generated Classic art
 */
export function prepareServer(server, root) {
  server.forgetMessages();
  serveClassicArt(server, classicArtFolder(root));
  const ember = {
    ...testCharacter('Ember', 0, 3),
    empathy: 80, constitution: 80, memory: 80,
    lists: Uint8Array.of(1, 2, 0, 0, 0, 0, 0, 0, 0, 0),
    listLevels: Uint8Array.of(1, 1, 0, 0, 0, 0, 0, 0, 0, 0),
    spellPicks: 2,
    experience: 700,
  };
  server.addUser(ACCOUNT, { characters: [ember] });
  server.gameFiles.putDerived('spells', spellData());
  server.serveArena(1);
  answerCommunity(server);
  return driveShortMatch(server, { victimId: BOT_BIRCH });
}

/** Closes the community dialog that is open, if one is. @param {import('./journey-run.js').Driver} ui */
async function closeDialog(ui) {
  if (!await ui.evaluate(() => document.querySelector('.community-layer') !== null)) return;
  await ui.key('Escape');
  await ui.waitFor('.community-layer', { state: 'detached' });
}

/** Opens a dialog from the tavern's head (closing the one before) and waits on its text. @param {import('./journey-run.js').Driver} ui */
async function tavernDialog(ui, label, selector, hasText) {
  await closeDialog(ui);
  await ui.click('.tavern-head button', label);
  await ui.waitFor(selector, { hasText });
}

const EMBER = '.slot-card[data-slot="0"]';

/**
 * The sign-in of a development server, where any account name and password sign in.
 * @type {import('./journey-run.js').Step}
 */
export const LOCAL_SIGN_IN = {
  name: 'sign in',
  async run({ ui }) {
    await ui.fill('input[name="username"]', ACCOUNT);
    await ui.fill('input[name="password"]', 'throwaway');
    await ui.key('Enter');
    await ui.waitFor(EMBER, { hasText: 'Ember' });
  },
};

/**
 * The sign-in of a development server on the Classic sign-in dialog.
 * @type {import('./journey-run.js').Step}
 */
export const CLASSIC_LOCAL_SIGN_IN = {
  name: 'sign in',
  async run({ ui }) {
    await ui.fill('.classic-layer input[name="username"]', ACCOUNT);
    await ui.fill('.classic-layer input[name="password"]', 'throwaway');
    await ui.key('Enter');
    await ui.region('statue-0');
  },
};

/**
 * The Modern journey: the interface chosen on the sign-in screen, the form's sign-in, then
 * every screen.
 * @param {import('./journey-run.js').Step} signIn
 * @returns {import('./journey-run.js').Step[]}
 */
export function modernSteps(signIn) {
  return [interfaceStep('modern'), signIn, ...MODERN_SCREENS];
}

/**
 * Opens the page again in an interface mode, as the mode stored from an earlier visit does.
 * @param {string} mode
 * @returns {import('./journey-run.js').Step}
 */
function interfaceStep(mode) {
  return {
    name: 'interface',
    async run({ ui }) {
      await ui.until(() => document.readyState === 'complete', null, 'the page loads');
      await ui.evaluate((chosen) => {
        localStorage.setItem('cv.ui', chosen);
        window.__reloading = true;
        setTimeout(() => location.reload(), 0);
      }, mode);
      await ui.until((chosen) => !window.__reloading && document.readyState === 'complete'
        && document.querySelector(`.ui-toggle button.on[data-mode="${chosen}"], .classic-layer`) !== null, mode, `the page in ${mode}`);
    },
  };
}

/**
 * "Enter" through the loading panel: its "cv-loading" events up to its close, the first arena
 * frame, and the server hears the entry.
 * @param {(ui: import('./journey-run.js').Driver) => Promise<void>} enter presses the interface's Enter
 * @param {(ui: import('./journey-run.js').Driver) => Promise<void>} entered waits for the arena's line of the entry
 * @returns {import('./journey-run.js').Step}
 */
function enterStep(enter, entered) {
  return {
    name: 'enter',
    async run({ ui, server, mark }) {
      await ui.evaluate(() => {
        window.__loading = [];
        addEventListener('cv-loading', (event) => window.__loading.push(event.detail));
      });
      mark('enter');
      await enter(ui);
      await ui.until(() => (globalThis.cvArena?.state().frames ?? 0) >= 1, null, 'the first arena frame');
      mark('first frame');
      await ui.until(() => window.__loading.some((detail) => detail.closed), null, 'the loading panel closes');
      const stages = await ui.evaluate(() => [...new Set(window.__loading.map((detail) => detail.stage))]);
      assert.deepEqual(stages, ['map', 'textures', 'opening', 'joining']);
      await entered(ui);
      await server.waitFor('enterWorld', (message) => message.worldId === 1 && message.team === 1);
    },
  };
}

/** W held walks the body; the server hears the moves. @type {import('./journey-run.js').Step} */
const MOVE = {
  name: 'move',
  async run({ ui, server }) {
    const moved = server.nextMessage('moveState');
    await ui.key('KeyW', 'down');
    try {
      await ui.until(() => {
        const body = globalThis.cvArena.state().body;
        return body.y !== 960 || body.x !== 640;
      }, null, 'the body moves');
      await moved;
    } finally {
      await ui.key('KeyW', 'up');
    }
  },
};

/** The scoreboard while its key is held; the server ends the match and the results show. @type {import('./journey-run.js').Step} */
const MATCH_END = {
  name: 'scoreboard and match end',
  async run({ ui, mark }) {
    await ui.key('Tab', 'down');
    try {
      await ui.waitFor('.arena-scoreboard', { hasText: 'Bot Birch' });
      await ui.until(() => globalThis.cvApp.client.matchResult?.match === 7, null, 'the match\'s end reaches the session');
    } finally {
      await ui.key('Tab', 'up');
    }
    await ui.waitFor('.arena-results', { hasText: 'CHAOS HAS TRIUMPHED!' });
    mark('match end');
  },
};

/** @type {import('./journey-run.js').Step[]} */
const MODERN_SCREENS = [
  {
    name: 'study',
    async run({ ui, mark }) {
      await ui.waitFor('.online h3');
      await ui.waitFor('.top-bar-place', { hasText: 'Study' });
      mark('study');
    },
  },
  {
    name: 'create character',
    async run({ ui, server }) {
      await ui.click('.slot-card.empty[data-slot="1"]');
      await ui.fill('.create-name', 'Ab');
      await ui.click('.create-actions button.primary');
      await ui.waitFor('.create-message', { hasText: 'Names are 3-11 letters or digits' });
      assert.equal(server.messagesOf('saveCharacter').length, 0, 'the refused name never reached the server');
      const saved = server.nextMessage('saveCharacter', (message) => message.name === 'Nova');
      await ui.fill('.create-name', 'Nova');
      await ui.click('.create-actions button.primary');
      await saved;
      await ui.waitFor('.slot-card[data-slot="1"] .slot-name', { hasText: 'Nova' });
    },
  },
  {
    name: 'spellbook',
    async run({ ui, server }) {
      await ui.click(`${EMBER} button`, 'Spellbook');
      await ui.click('.book-list[data-list="1"] .research');
      await ui.waitFor('.book-list[data-list="1"] .list-name', { hasText: /list level 3$/ });
      await ui.click('.book-tab[data-tab="ready"]');
      await ui.click('.known-spells .spell-chip', 'Spark');
      await ui.waitFor('.readied-slot[data-slot="0"] .slot-spell', { hasText: 'Spark' });
      const saved = server.nextMessage('saveCharacter', (message) => message.name === 'Ember');
      await ui.click('.book-save');
      assert.equal((await saved).spellKeys[0].spell, 1);
      await ui.waitFor('.book-message', { hasText: 'Saved.' });
      await ui.click('.book-back');
    },
  },
  {
    name: 'tavern',
    async run({ ui, server }) {
      await ui.click(`${EMBER} button`, 'Play');
      await ui.waitFor('.arena-card', { hasText: 'Fort Caldera' });
      await server.waitFor('enterWorld', (message) => message.worldId === 255 && message.name === 'Ember');
    },
  },
  {
    name: 'arena and team',
    async run({ ui }) {
      await ui.click('.arena-card', 'Fort Caldera');
      await ui.click('.team-button[data-team="1"]');
      await ui.waitFor('.arena-choice', { hasText: 'Fort Caldera · Chaos' });
    },
  },
  enterStep((ui) => ui.click('.enter-arena'), async (ui) => {
    await ui.waitFor('.arena-loading', { state: 'detached' });
    await ui.waitFor('.arena-screen .arena-line', { hasText: 'Entered Fort Caldera as Chaos.' });
  }),
  MOVE,
  {
    name: 'cast hit and kill',
    async run({ ui, server, mark }) {
      await ui.waitFor('.bar.hp .num', { hasText: '34 / 34' });
      // The hit marker shows for a moment only: the page notes it as it shows.
      await ui.evaluate(() => {
        const marker = document.querySelector('.hit-marker');
        window.__hitShown = false;
        new MutationObserver(() => { window.__hitShown ||= marker.classList.contains('hm-hit'); }).observe(marker, { attributes: true });
      });
      const cast = server.nextMessage('castProjectile');
      await ui.key('KeyF');
      assert.equal((await cast).spellId, 1);
      await ui.until(() => window.__hitShown, null, 'the hit marker shows');
      await ui.waitFor('.arena-screen .arena-line', { hasText: 'You killed Bot Birch with Spark!' });
      mark('kill');
    },
  },
  MATCH_END,
  {
    name: 'results and wrap-up',
    async run({ ui, server }) {
      await ui.click('.arena-results button', 'Back to the tavern');
      await server.waitFor('exitWorld');
      await ui.waitFor('.enter-arena');
      await ui.until(() => globalThis.cvApp.client.lastExit?.matches === 1, null, 'the stay\'s wrap-up reaches the session');
    },
  },
  {
    name: 'back in the tavern',
    async run({ ui }) {
      await ui.waitFor('.top-bar-place', { hasText: 'Tavern' });
      await ui.waitFor('.arena-card', { hasText: 'Fort Caldera' });
    },
  },
  { name: 'leaderboard', run: ({ ui }) => tavernDialog(ui, 'Leaderboard', '.leaderboard .community-status', 'top 3 of 40') },
  { name: 'quests', run: ({ ui }) => tavernDialog(ui, 'Quests', '.quests .quest-head') },
  { name: 'feats', run: ({ ui }) => tavernDialog(ui, 'Feats', '.community-layer', 'Ten Down') },
  { name: 'chronicle', run: ({ ui }) => tavernDialog(ui, 'Chronicle', '.chronicle h3', 'Chronicle of Ember') },
  {
    name: 'log out',
    async run({ ui, server }) {
      await closeDialog(ui);
      await ui.click('.top-bar .menu-button');
      await ui.click('.menu-item', 'Log out');
      await ui.waitFor('.status[role="status"]', { hasText: 'Logged out.' });
      await server.waitFor('logoff');
    },
  },
];

/** Waits until the Classic HUD's chat shows a line of the arena. @param {import('./journey-run.js').Driver} ui @param {string} text */
function hudChatLine(ui, text) {
  return ui.until((wanted) => globalThis.cvClassicArena?.chatRows().some((row) => row.includes(wanted)), text, `the HUD's chat line "${text}"`);
}

const CLASSIC_PANELS = ['feats-modal', 'quests-modal', 'chronicle-modal'];

/** Closes the Classic panel that is open, if one is. @param {import('./journey-run.js').Driver} ui */
async function closeClassicPanel(ui) {
  const open = await ui.evaluate((ids) => ids.find((id) => globalThis.cvClassicStage.regions.some((region) => region.id === id)) ?? null, CLASSIC_PANELS);
  if (!open) return;
  await ui.key('Escape');
  await ui.noRegion(open);
}

/** Whether a panel of the Classic screen shows what it loaded. @param {'feats' | 'quests' | 'chronicle'} name */
const panelLoaded = (name) => {
  const panel = globalThis.cvClassicStage?.screen?.panels?.[name];
  return Boolean(panel?.open) && (name === 'chronicle' ? panel.state.status : panel.status) === '';
};

/**
 * Opens a Classic panel with its key (closing the one before) and waits for it on the stage
 * with what it loaded.
 * @param {import('./journey-run.js').Driver} ui @param {string} key @param {'feats' | 'quests' | 'chronicle'} name
 */
async function classicPanel(ui, key, name) {
  await closeClassicPanel(ui);
  await ui.key(key);
  await ui.region(`${name}-modal`);
  await ui.until(panelLoaded, name, `the ${name} panel loaded`);
}

/**
 * What the page shows once signed out.
 * @typedef {(ui: import('./journey-run.js').Driver) => Promise<void>} SignedOut
 */

/** The Classic sign-in dialog of a development server, open again. @type {SignedOut} */
const CLASSIC_SIGNED_OUT = (ui) => ui.waitFor('.classic-layer input[name="username"]');

/**
 * The Classic journey (Classic or Classic Wide): the interface chosen on the sign-in screen,
 * the Classic sign-in, then every Classic screen, the character manager in place of the
 * spellbook; after the log out the form's sign-in shows again.
 * @param {'classic' | 'classic-wide'} mode
 * @returns {(signIn: import('./journey-run.js').Step, signedOut?: SignedOut) => import('./journey-run.js').Step[]}
 */
export function classicSteps(mode) {
  return (signIn, signedOut = CLASSIC_SIGNED_OUT) => [
    interfaceStep(mode),
    signIn,
    {
      name: 'study',
      async run({ ui, mark }) {
        await ui.region('study-tavern');
        mark('study');
      },
    },
    {
      name: 'create character',
      async run({ ui, server }) {
        await ui.press('statue-1');
        await ui.fill('.classic-layer input[name="character-name"]', 'Ab');
        await ui.key('Enter');
        await ui.until(() => globalThis.cvClassicStage.screen.error?.startsWith('Names are'), null, 'the refusal of the name');
        assert.equal(server.messagesOf('saveCharacter').length, 0, 'the refused name never reached the server');
        await ui.fill('.classic-layer input[name="character-name"]', 'Nova');
        await ui.press('create-next');
        await ui.press('class-3');
        await ui.press('create-next');
        await ui.press('look-4');
        await ui.press('create-next');
        await ui.region('create-back');
        const saved = server.nextMessage('saveCharacter', (message) => message.name === 'Nova');
        await ui.press('create-next');
        await saved;
        await ui.until(() => globalThis.cvClassicStage.screen.message === 'Nova was created.', null, 'the creation\'s message');
      },
    },
    {
      name: 'character manager',
      async run({ ui, server }) {
        await ui.press('statue-0');
        await ui.press('study-character');
        await ui.press('tab-research');
        await ui.press('research-list-1');
        await ui.press('cm-research');
        await ui.press('tab-spells');
        await ui.press('list-1');
        await ui.press('known-1');
        await ui.press('cm-ready');
        await ui.until(() => globalThis.cvClassicStage.screen.state.edited.keys[0] === 1, null, 'Spark readied');
        const saved = server.nextMessage('saveCharacter', (message) => message.name === 'Ember');
        await ui.press('cm-save');
        // Research with picks left over asks first whether to spend them.
        await ui.until(() => globalThis.cvClassicStage.regions.some((region) => region.id === 'spend-yes')
          || globalThis.cvClassicStage.screen.message === 'Saved.', null, 'the spend question or "Saved."');
        if (await ui.evaluate(stageHas, 'spend-yes')) await ui.press('spend-yes');
        const message = await saved;
        assert.equal(message.spellKeys[0].spell, 1);
        assert.equal(message.listLevels[0], 3);
        await ui.until(() => globalThis.cvClassicStage.screen.message === 'Saved.', null, 'the manager\'s "Saved."');
        await ui.press('cm-exit');
        await ui.region('statue-0');
      },
    },
    {
      name: 'tavern',
      async run({ ui, server }) {
        await ui.press('study-tavern');
        await ui.region('match-1');
        await server.waitFor('enterWorld', (message) => message.worldId === 255 && message.name === 'Ember');
      },
    },
    {
      name: 'arena and team',
      async run({ ui }) {
        // A click on the selected match shows it; on another, selects it first.
        await ui.press('match-1');
        if (!await ui.evaluate(shownAfterPaint, 'team-1')) await ui.press('tavern-show');
        await ui.press('team-1');
        await ui.region('tavern-enter');
      },
    },
    enterStep((ui) => ui.press('tavern-enter'), (ui) => hudChatLine(ui, 'Entered Fort Caldera as Chaos.')),
    MOVE,
    {
      name: 'settings',
      async run({ ui }) {
        await ui.key('F1');
        await ui.region('settings-action-0');
        await ui.until(() => globalThis.cvClassicArena.hud.settingsOpen
          && globalThis.cvClassicSettings?.report().rows.some((row) => row.label === 'Hit marker'), null, 'the settings over the view');
      },
    },
    {
      name: 'settings closed',
      async run({ ui }) {
        await ui.key('F1');
        await ui.noRegion('settings-action-0');
        await ui.until(() => !globalThis.cvClassicArena.hud.settingsOpen, null, 'the settings closed');
      },
    },
    {
      name: 'cast hit and kill',
      async run({ ui, server, mark }) {
        await ui.until(() => globalThis.cvApp.client.vitals?.hp === 34, null, 'the vitals');
        // The hit marker shows for a moment only: the page notes each marker the HUD shows.
        await ui.evaluate(() => {
          const { hud } = globalThis.cvClassicArena;
          const show = hud.hitMarker.bind(hud);
          window.__markers = [];
          hud.hitMarker = (kind, ms) => {
            show(kind, ms);
            if (hud.marker?.kind === kind) window.__markers.push(kind);
          };
        });
        const cast = server.nextMessage('castProjectile');
        await ui.key('KeyF');
        assert.equal((await cast).spellId, 1);
        await ui.until(() => window.__markers.includes('hit'), null, 'the hit marker shows');
        await hudChatLine(ui, 'You killed Bot Birch with Spark!');
        mark('kill');
      },
    },
    {
      name: 'scoreboard and match end',
      async run({ ui, mark }) {
        await ui.key('Tab', 'down');
        try {
          await ui.until(() => globalThis.cvClassicArena.hud.boardShown && globalThis.cvClassicArena.roster().includes('Bot Birch'), null, 'the scoreboard with Bot Birch');
          await ui.until(() => globalThis.cvApp.client.matchResult?.match === 7, null, 'the match\'s end reaches the session');
        } finally {
          await ui.key('Tab', 'up');
        }
        await ui.until(() => globalThis.cvClassicArena.hud.results !== null, null, 'the results page');
        await ui.region('results-share');
        mark('match end');
      },
    },
    {
      name: 'leave and wrap-up',
      async run({ ui, server }) {
        // With the match over the leave key leaves at once.
        await ui.key('KeyL');
        await server.waitFor('exitWorld');
        await ui.until(() => !globalThis.cvArena && globalThis.cvApp.client.lastExit?.matches === 1, null, 'the stay\'s wrap-up reaches the session');
      },
    },
    {
      name: 'back in the tavern',
      async run({ ui }) {
        await ui.region('match-1');
      },
    },
    { name: 'feats', run: ({ ui }) => classicPanel(ui, 'KeyF', 'feats') },
    { name: 'quests', run: ({ ui }) => classicPanel(ui, 'KeyQ', 'quests') },
    {
      name: 'leaderboard',
      async run({ ui }) {
        await closeClassicPanel(ui);
        await ui.press('tavern-exit');
        await ui.press('study-scores');
        await ui.region('scores-ranking');
        await ui.until(() => [...globalThis.cvClassicStage.screen.boards.values()].every((board) => board.rows?.length > 0), null, 'the high scores');
      },
    },
    {
      name: 'chronicle',
      async run({ ui }) {
        await ui.press('return-study');
        await ui.region('study-chronicle');
        await classicPanel(ui, 'KeyC', 'chronicle');
        await ui.until(() => globalThis.cvClassicStage.screen.panels.chronicle.state.view?.name === 'Ember', null, 'the Chronicle of Ember');
      },
    },
    {
      name: 'log out',
      async run({ ui, server }) {
        await closeClassicPanel(ui);
        await ui.press('study-exit');
        await signedOut(ui);
        await server.waitFor('logoff');
      },
    },
  ];
}

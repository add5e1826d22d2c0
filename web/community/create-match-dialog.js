import { appendChildren, makeElement } from '../shell/dom.js';
import { OneTimer, pageClock } from '../hud/one-timer.js';
import { dialogSlot } from './dialog.js';
import {
  BOT_LEVELS, INVITE_FIELD_MOST, JOIN_FIELD_MOST, PRIVATE_ACTION, TRIAL_NOTE, botsPerTeamChoices, capChoices, cleanJoinCode,
  hostRefusal, hostRequest, inviteNames, inviteReport, lengthChoices, limitsLine, modeName, myMatchLine, offersShrineRule, privateInfo, teamSizeChoices,
} from './rules/private-match.js';

/**
 * The "Create a match" dialog: host a public or a private match, manage the one the player
 * has, or join a private match with its code. Requests run one at a time.
 *
 * @typedef {{ ok: boolean, note: string, arena: number }} PrivateAnswer
 * @typedef {object} CreateMatchClient
 * @property {() => Promise<any>} privateState
 * @property {(action: number, mode?: number, bots?: number, arena?: number, name?: string, code?: string, teamSize?: number, matchMinutes?: number) => Promise<PrivateAnswer>} privateDo
 * @property {(listener: (state: any) => void) => () => void} onPrivate
 *
 * @typedef {object} CreateMatchOptions
 * @property {CreateMatchClient} client
 * @property {string} username
 * @property {number} hostLevel the level of the character that would host
 * @property {(arenaId: number) => void} enter enters an arena
 * @property {import('../hud/one-timer.js').TimerClock} [clock]
 * @property {Pick<Clipboard, 'writeText'> | null} [clipboard]
 */

const NO_ANSWER = 'No answer from the server; please try again in a moment.';
const slot = dialogSlot();
/** Public or private, remembered while the page lives. */
const remembered = { isPublic: false };

/** @param {string} label @param {HTMLElement} control @param {string} [note] */
const field = (label, control, note) => makeElement('label.match-field', makeElement('span.field-label', label), control, note && makeElement('small.field-note', note));

/**
 * @param {{ value: string | number, label: string, disabled?: boolean }[]} choices
 * @param {string | number} chosen
 * @param {(value: string) => void} change
 */
function selectOf(choices, chosen, change) {
  const select = /** @type {HTMLSelectElement} */ (makeElement('select'));
  for (const choice of choices) {
    const option = /** @type {HTMLOptionElement} */ (makeElement('option', { value: String(choice.value) }, choice.label));
    option.disabled = Boolean(choice.disabled);
    option.selected = String(choice.value) === String(chosen);
    select.append(option);
  }
  select.disabled = choices.length < 2;
  select.addEventListener('change', () => change(select.value));
  return select;
}

/**
 * Opens the dialog; a second press while it is open does nothing.
 * @param {CreateMatchOptions} options
 */
export function openCreateMatch(options) {
  if (slot.isOpen()) return null;
  const { client } = options;
  const clock = options.clock ?? pageClock;
  const nowS = () => Math.floor(clock.now() / 1000);
  const tick = new OneTimer(clock);
  let running = false;
  /** @type {ReturnType<typeof privateInfo> | null} */
  let info = null;
  let loadFailed = false;
  let cooldownEnds = 0;
  let note = { text: '', bad: false };
  /** @type {{ arenaId: number } | null} editing the form for this match */
  let editing = null;
  /** @type {{ text: string, yes: string, run: () => void } | null} */
  let asking = null;
  /** @type {{ note: string, arena: number } | null} */
  let joined = null;
  const form = {
    arenaId: 0, mode: 0, botsOn: true, botsPerTeam: 0, botLevel: 0, rules: /** @type {string[]} */ ([]),
    levelCap: capChoices(options.hostLevel).preselected, teamSize: 0, minutes: 0, invites: '',
  };
  let joinCode = '';

  const stopListening = client.onPrivate((state) => {
    const next = privateInfo(state);
    const sameMatch = (info?.mine?.arenaId ?? 0) === (next.mine?.arenaId ?? 0);
    if (running) return;
    if (sameMatch && editing) {
      info = next;
      return;
    }
    info = next;
    draw();
  });
  const dialog = slot.open({
    title: 'Create a match',
    kind: 'create-match',
    busy: () => running,
    onClose: () => {
      stopListening();
      tick.cancel();
    },
  });
  if (!dialog) {
    stopListening();
    return null;
  }

  /**
   * Runs one request at a time; a refusal shows its note in red, no answer the retry text.
   * @param {() => Promise<PrivateAnswer>} ask
   * @param {(answer: PrivateAnswer) => Promise<void> | void} [done]
   */
  async function request(ask, done) {
    if (running) return;
    running = true;
    note = { text: '…', bad: false };
    draw();
    try {
      const answer = await ask();
      if (!dialog?.isOpen()) return;
      if (!answer?.ok) note = { text: answer?.note || 'Refused.', bad: true };
      else {
        note = { text: answer.note ?? '', bad: false };
        await done?.(answer);
      }
    } catch {
      note = { text: NO_ANSWER, bad: true };
    } finally {
      running = false;
    }
    if (!dialog?.isOpen()) return;
    await reload();
  }

  async function reload() {
    try {
      info = privateInfo(await client.privateState());
      loadFailed = false;
      cooldownEnds = info.cooldownS > 0 ? nowS() + info.cooldownS : 0;
    } catch {
      if (!info) loadFailed = true;
    }
    editing = null;
    draw();
  }

  function keepForm() {
    if (!info) return;
    const map = info.maps.find((m) => m.arenaId === form.arenaId) ?? info.maps[0];
    if (!map) return;
    form.arenaId = map.arenaId;
    if (!map.modes.includes(form.mode)) form.mode = map.modes[0] ?? 0;
    const lengths = lengthChoices(form.mode);
    if (!lengths.some((length) => length.minutes === form.minutes)) form.minutes = lengths[0].minutes;
    form.botsPerTeam = Math.min(form.botsPerTeam, info.maxBots);
  }

  const edited = () => { editing = { arenaId: info?.mine?.arenaId ?? 0 }; };

  function draw() {
    if (!dialog?.isOpen()) return;
    const { body } = dialog;
    body.replaceChildren();
    tick.cancel();
    if (!info) {
      body.append(makeElement('p.community-status', loadFailed ? 'No answer from the server.' : 'Loading…'));
      return;
    }
    if (joined) drawJoined(body, joined);
    else if (info.mine) drawMine(body, info.mine);
    else drawChoice(body);
    if (note.text) body.append(makeElement(`p.match-note${note.bad ? '.bad' : ''}`, note.text));
  }

  /** @param {HTMLElement} body @param {{ note: string, arena: number }} entry */
  function drawJoined(body, entry) {
    body.append(makeElement('p', entry.note), makeElement('div.match-buttons',
      makeElement('button', { type: 'button', onclick: () => { joined = null; draw(); } }, 'Back'),
      makeElement('button.primary', { type: 'button', onclick: () => { dialog?.close(); options.enter(entry.arena); } }, 'Enter now')));
  }

  /** @param {HTMLElement} body @param {NonNullable<ReturnType<typeof privateInfo>['mine']>} mine */
  function drawMine(body, mine) {
    const line = makeElement('p.match-line', myMatchLine(mine, options.username, nowS()));
    const every = () => {
      line.textContent = myMatchLine(mine, options.username, nowS());
      tick.start(1000, every);
    };
    tick.start(1000, every);
    appendChildren(body, makeElement('h3', mine.title, makeElement('span.match-tag', mine.public ? 'Public' : 'Private')), line);
    if (asking) {
      const question = asking;
      body.append(makeElement('div.match-ask', makeElement('p', question.text),
        makeElement('button', { type: 'button', onclick: () => { asking = null; draw(); } }, 'Cancel'),
        makeElement('button.danger', { type: 'button', onclick: () => { asking = null; question.run(); } }, question.yes)));
    }
    if (mine.public) {
      body.append(makeElement('p.community-note', "It is in everyone's arena list, tagged Player-made: anyone may join. It closes a few minutes after the last player leaves."));
    } else {
      const copy = makeElement('button.copy-code', { type: 'button' }, 'Copy code');
      copy.addEventListener('click', async () => {
        try {
          await (options.clipboard ?? navigator.clipboard).writeText(mine.code);
          note = { text: 'Code copied - share it with your friends.', bad: false };
        } catch {
          note = { text: `Copy it by hand: ${mine.code}`, bad: false };
        }
        draw();
      });
      body.append(makeElement('p.match-code', 'Code ', makeElement('strong.code', { 'aria-label': [...mine.code].join(' ') }, mine.code), ' ', copy),
        makeElement('h4', `Members (${mine.members.length})`),
        makeElement('ul.match-members', ...mine.members.map((member) => makeElement('li', member.name, member.host && makeElement('span.match-tag', 'Host'), ` ${member.where}`,
          mine.isHost && !member.host && makeElement('button.remove', {
            type: 'button',
            onclick: () => {
              asking = { text: `Remove ${member.name} from your private match? They go back to the tavern and the code no longer works for them.`, yes: 'Remove',
                run: () => request(() => client.privateDo(PRIVATE_ACTION.kick, 0, 0, mine.arenaId, member.name)) };
              draw();
            },
          }, 'Remove')))));
      if (mine.isHost) {
        const invites = /** @type {HTMLInputElement} */ (makeElement('input.invites', { maxlength: String(INVITE_FIELD_MOST), placeholder: 'Names, separated by commas' }));
        body.append(field('Invite friends (online players)', invites), makeElement('button', { type: 'button', onclick: () => invite(mine.arenaId, invites.value) }, 'Invite'));
      }
    }
    const buttons = makeElement('div.match-buttons');
    if (mine.isHost) {
      buttons.append(makeElement('button.danger', {
        type: 'button',
        onclick: () => {
          asking = {
            text: mine.public ? 'End your public match now? Everyone in it goes back to the tavern.' : 'End your private match now? Everyone in it goes back to the tavern.',
            yes: 'End match',
            run: () => request(() => client.privateDo(PRIVATE_ACTION.close, 0, 0, mine.arenaId)),
          };
          draw();
        },
      }, 'End match'));
    }
    buttons.append(makeElement('button.primary', { type: 'button', onclick: () => { dialog?.close(); options.enter(mine.arenaId); } }, 'Enter'));
    body.append(buttons);
  }

  /**
   * Sends each invitation and shows the notes together.
   * @param {number} arenaId @param {string} text
   */
  function invite(arenaId, text) {
    const names = inviteNames(text);
    if (names.length === 0) return Promise.resolve();
    return request(async () => {
      /** @type {(PrivateAnswer | null)[]} */
      const answers = [];
      for (const name of names) answers.push(await client.privateDo(PRIVATE_ACTION.invite, 0, 0, arenaId, name).catch(() => null));
      const report = inviteReport(names, answers);
      return { ok: !report.bad, note: report.text, arena: arenaId };
    });
  }

  /** @param {HTMLElement} body */
  function drawChoice(body) {
    const current = /** @type {NonNullable<typeof info>} */ (info);
    const kind = makeElement('div.community-chips.match-kind', ...[[true, 'Public', 'listed for everyone, anyone may join'], [false, 'Private', 'invite-only, with a join code']]
      .map(([isPublic, label, about]) => makeElement(`button.chip${remembered.isPublic === isPublic ? '.active' : ''}`, {
        type: 'button', 'aria-pressed': String(remembered.isPublic === isPublic), title: String(about),
        onclick: () => { remembered.isPublic = Boolean(isPublic); edited(); draw(); },
      }, String(label), makeElement('small', ` (${about})`))));
    body.append(kind, makeElement('p.match-limits', limitsLine(current, remembered.isPublic)));
    if (!remembered.isPublic) body.append(makeElement('p.community-note', TRIAL_NOTE));
    const left = cooldownEnds - nowS();
    const refusal = hostRefusal(current, remembered.isPublic, left);
    if (refusal) {
      body.append(makeElement('p.match-refusal', refusal));
      if (left > 0 && current.canHost === 1 && !remembered.isPublic) tick.start(1000, () => draw());
    } else {
      body.append(hostForm(current));
    }
    const code = /** @type {HTMLInputElement} */ (makeElement('input.join-code', { maxlength: String(JOIN_FIELD_MOST), placeholder: 'e.g. K7QF3M', value: joinCode, 'aria-label': 'Join code' }));
    code.addEventListener('input', () => { joinCode = code.value; });
    const join = makeElement('button.join-with-code', { type: 'button' }, 'Join with a code');
    join.addEventListener('click', () => {
      const cleaned = cleanJoinCode(code.value);
      if (!cleaned) {
        note = { text: 'Type the code the host shared.', bad: true };
        draw();
        return;
      }
      request(() => client.privateDo(PRIVATE_ACTION.joinCode, 0, 0, 0, '', cleaned), (answer) => {
        joined = { note: answer.note, arena: answer.arena };
      });
    });
    body.append(makeElement('div.join-row', code, join));
  }

  /** @param {NonNullable<typeof info>} current */
  function hostForm(current) {
    keepForm();
    const isPublic = remembered.isPublic;
    const map = current.maps.find((m) => m.arenaId === form.arenaId);
    const redraw = () => { edited(); draw(); };
    const mapSelect = /** @type {HTMLSelectElement} */ (makeElement('select.map-choice'));
    for (const [label, custom] of /** @type {const} */ ([['Maps', false], ['Custom maps', true]])) {
      const maps = current.maps.filter((m) => m.custom === custom);
      if (maps.length === 0) continue;
      mapSelect.append(makeElement('optgroup', { label }, ...maps.map((m) => {
        const option = /** @type {HTMLOptionElement} */ (makeElement('option', { value: String(m.arenaId) }, m.title));
        option.selected = m.arenaId === form.arenaId;
        return option;
      })));
    }
    mapSelect.addEventListener('change', () => { form.arenaId = Number(mapSelect.value); redraw(); });
    const modeSelect = selectOf((map?.modes ?? []).map((mode) => ({ value: mode, label: modeName(mode) })), form.mode, (value) => { form.mode = Number(value); redraw(); });
    const hasBots = isPublic ? form.botsOn : form.botsPerTeam > 0;
    const botsSelect = isPublic
      ? selectOf([{ value: 1, label: 'On (fill the teams)' }, { value: 0, label: 'Off (players only)' }], form.botsOn ? 1 : 0, (value) => { form.botsOn = value === '1'; redraw(); })
      : selectOf(botsPerTeamChoices(current.maxBots, form.mode).map((c) => ({ value: c.bots, label: c.label })), form.botsPerTeam, (value) => { form.botsPerTeam = Number(value); redraw(); });
    const lengths = selectOf(lengthChoices(form.mode).map((c) => ({ value: c.minutes, label: c.label })), form.minutes, (value) => { form.minutes = Number(value); edited(); });
    /** @param {string} code @param {string} on @param {string} off */
    const ruleSelect = (code, on, off) => selectOf([{ value: '', label: on }, { value: code, label: off }], form.rules.includes(code) ? code : '', (value) => {
      form.rules = form.rules.filter((rule) => rule !== code).concat(value ? [code] : []);
      edited();
    });
    const shrineBox = /** @type {HTMLInputElement} */ (makeElement('input', { type: 'checkbox' }));
    shrineBox.checked = form.rules.includes('nsb');
    shrineBox.addEventListener('change', () => {
      form.rules = form.rules.filter((rule) => rule !== 'nsb').concat(shrineBox.checked ? ['nsb'] : []);
      edited();
    });
    const send = makeElement('button.primary.host-match', { type: 'button' }, isPublic ? 'Create public match' : 'Host private match');
    const invites = /** @type {HTMLInputElement} */ (makeElement('input.invites', { maxlength: String(INVITE_FIELD_MOST), placeholder: 'Optional: names, separated by commas', value: form.invites }));
    invites.addEventListener('input', () => { form.invites = invites.value; edited(); });
    send.addEventListener('click', () => {
      const sent = hostRequest({ ...form, public: isPublic });
      request(() => client.privateDo(PRIVATE_ACTION.host, sent.mode, sent.bots, sent.arenaId, '', sent.code, sent.teamSize, sent.matchMinutes), async (answer) => {
        if (!isPublic && inviteNames(form.invites).length > 0) {
          const names = inviteNames(form.invites);
          const answers = [];
          for (const name of names) answers.push(await client.privateDo(PRIVATE_ACTION.invite, 0, 0, answer.arena || sent.arenaId, name).catch(() => null));
          const report = inviteReport(names, answers);
          note = { text: [answer.note, report.text].filter(Boolean).join(' '), bad: report.bad };
        }
      });
    });
    const caps = capChoices(options.hostLevel);
    return makeElement('div.host-form',
      field('Map', mapSelect),
      field('Mode', modeSelect),
      field(isPublic ? 'Bots' : 'Bots per team', botsSelect),
      field('Match length', lengths, 'How long each match lasts if nobody wins first. Kills and objectives pay as always; the victory bonus is the same whatever the length.'),
      isPublic && form.botsOn && field('Team size', selectOf(teamSizeChoices(form.mode).map((c) => ({ value: c.size, label: c.label })), form.teamSize, (value) => { form.teamSize = Number(value); edited(); }),
        'Bots fill each team to this, players included (a free for all: 3x in all). Default is the usual fill of every arena. Large matches (more than 8 a team) are limited to a few at once.'),
      hasBots && field('Bot levels', selectOf(BOT_LEVELS.map((level, at) => ({ value: at, label: level.name })), form.botLevel, (value) => { form.botLevel = Number(value); redraw(); }), BOT_LEVELS[form.botLevel].note),
      hasBots && field('Druids', ruleSelect('ndb', 'Allowed', 'No Druid bots')),
      hasBots && field('Bards', ruleSelect('nbb', 'Allowed', 'No Bard bots'), 'No Bard bots: no bot plays a Bard; anyone may still enter with a Bard.'),
      offersShrineRule(form.mode) && field('No shrine biasing', shrineBox, 'Nobody (players or bots) can bias shrines, so no team can conquer: every match runs its full length.'),
      isPublic && field('Levels', selectOf(caps.caps.map((c) => ({ value: c.cap, label: c.label, disabled: c.disabled })), form.levelCap, (value) => { form.levelCap = Number(value); edited(); }),
        "Players above your cap can't join (shown on its card in the list), so newcomers get a fair match."),
      isPublic ? makeElement('p.community-note', 'Listed for everyone, tagged Player-made with your name; it counts like any arena (Honours, the leaderboard, Quests, Feats). One match each at a time.')
        : field('Invite friends (online players)', invites, 'Only those you invite, or who have the code, can see and enter it. With no opponent (no bots, everyone on one team) a match earns no objective experience or bonus; repeated kills of the same player soon pay nothing.'),
      makeElement('div.match-buttons', send));
  }

  draw();
  reload();
  return dialog;
}

/** Whether the dialog is open. */
export const isCreateMatchOpen = () => slot.isOpen();

import { makeElement } from './dom.js';
import { modeEntry } from './interface-modes.js';
import { showLoginScreen } from './login-screen.js';
import { followInterfaceMode } from './interface-toggle.js';
import { prefStore } from './settings.js';

/**
 * The two Modern sign-in screens: the Discord panel of servers that need a Discord sign-in,
 * and the local form of development servers and smoke tests.
 *
 * @typedef {import('./session-query.js').SessionAnswer} SessionAnswer
 * @typedef {object} ScreenContext
 * @property {import('./sign-in-flow.js').SignInFlow} flow
 * @property {import('./session-query.js').SessionQuery} session
 * @property {boolean} desktop
 * @property {{ label: () => string, hint: () => string }} desktopTexts
 */

const DISCORD_CANCELLED = 'Discord sign-in was cancelled.';
const SIGNED_OUT_INACTIVE = /^Signed out after \d+ minutes? of inactivity/;

/** @param {string} message */
export const enterLabel = (message) => (SIGNED_OUT_INACTIVE.test(message) ? 'Sign back in' : 'Enter');

/**
 * The line under the form that says what happened; it keeps its height when empty.
 * @param {string} message
 * @param {boolean} isError
 */
function statusLine(message, isError) {
  const line = makeElement('div.status', { role: 'status', 'aria-live': 'polite' });
  setStatus(line, message, isError ? 'error' : 'ok');
  return line;
}

/**
 * @param {HTMLElement} line
 * @param {string} text
 * @param {'error' | 'ok' | 'muted'} kind
 */
function setStatus(line, text, kind) {
  line.className = `status ${kind}`;
  line.textContent = text;
}

/** @param {unknown} error */
const textOf = (error) => (error instanceof Error ? error.message : String(error));

/** @param {ScreenContext} context */
function editionLabel({ desktop, desktopTexts }) {
  return desktop ? makeElement('span.desktop-edition', desktopTexts.label()) : 'Browser edition';
}

function modeHint() {
  const hint = makeElement('p.hint.mode-hint');
  followInterfaceMode((mode) => {
    hint.hidden = mode === 'modern';
    hint.textContent = mode === 'modern' ? '' : `The ${modeEntry(mode).label} screens open once you are signed in.`;
  });
  return hint;
}

/**
 * @param {ScreenContext} context
 * @param {SessionAnswer} answer
 * @param {string} message
 * @param {boolean} isError
 */
export function discordSignInPanel(context, answer, message, isError) {
  const address = new URL(location.href);
  if (address.searchParams.has('login')) {
    if (address.searchParams.get('login') === 'cancelled' && !message) {
      message = DISCORD_CANCELLED;
      isError = false;
    }
    history.replaceState(history.state, '', address.pathname + address.hash);
  }
  const status = statusLine(message, isError);

  if (!answer.user) {
    showLoginScreen(editionLabel(context),
      makeElement('a.button.primary.wide', { href: '/auth/discord' }, 'Sign in with Discord'),
      status,
      context.desktop ? makeElement('p.hint.desktop-hint', context.desktopTexts.hint()) : null,
      makeElement('p.hint', 'Your Discord account is your Corvantis account. We only read your Discord name and id. Chat is logged for moderation.'),
      modeHint());
    return;
  }

  const enter = makeElement('button.primary.wide', { type: 'button' }, enterLabel(message));
  const signOut = makeElement('button.link', { type: 'button' }, 'Sign out');
  enter.addEventListener('click', async () => {
    enter.disabled = true;
    setStatus(status, 'Connecting…', 'muted');
    try {
      const ticket = await context.session.fetchGameTicket();
      await context.flow.signInAndBind(ticket.username, ticket.password, () => context.session.fetchGameTicket());
    } catch (error) {
      const text = textOf(error);
      if (/** @type {any} */ (error)?.fatal === true && /expired|deleted/.test(text)) {
        context.flow.goToSignIn(text, true);
        return;
      }
      setStatus(status, text, 'error');
      enter.disabled = false;
    }
  });
  signOut.addEventListener('click', async () => {
    try {
      await fetch('/auth/logout', { method: 'POST', credentials: 'same-origin' });
    } catch {
      // Signed out locally all the same.
    }
    context.session.renew();
    context.flow.goToSignIn('Signed out.', false);
  });
  showLoginScreen(editionLabel(context),
    makeElement('p.signed-in-as', 'Signed in with Discord as ', makeElement('b', answer.user.name)),
    enter,
    status,
    makeElement('p.hint', signOut));
  enter.focus();
}

/**
 * @param {ScreenContext} context
 * @param {SessionAnswer} answer
 * @param {string} message
 * @param {boolean} isError
 */
export function localSignInForm(context, answer, message, isError) {
  const smoke = answer.enabled;
  const account = makeElement('input', {
    name: 'username', autocomplete: 'username', placeholder: '3-12 letters or digits', maxlength: 12,
    required: true, value: prefStore.get('user'), id: 'sign-in-account',
  });
  const password = makeElement('input', {
    name: 'password', type: 'password', autocomplete: 'current-password', maxlength: 20, id: 'sign-in-password',
  });
  const status = statusLine(message, isError);
  const submit = makeElement('button.primary.wide', { type: 'submit' }, enterLabel(message));
  const form = makeElement('form.sign-in-form', { novalidate: true },
    makeElement('label', { for: 'sign-in-account' }, 'Account'), account,
    makeElement('label', { for: 'sign-in-password' }, 'Password'), password,
    status,
    submit);
  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    const name = /** @type {HTMLInputElement} */ (account).value.trim();
    submit.disabled = true;
    setStatus(status, 'Connecting…', 'muted');
    try {
      await context.flow.signInAndBind(name, /** @type {HTMLInputElement} */ (password).value);
      prefStore.set('user', name);
    } catch (error) {
      setStatus(status, textOf(error), 'error');
      submit.disabled = false;
    }
  });
  showLoginScreen(smoke ? 'Smoke-test sign-in' : 'Browser edition - development server',
    form,
    makeElement('p.hint', smoke
      ? 'Only the configured smoke-test account can sign in with a password. Players sign in with Discord.'
      : 'Local login: any account name and password. The account is created the first time you use it; use a throwaway password (it is sent unencrypted on the LAN).'),
    modeHint());
  (/** @type {HTMLInputElement} */ (account).value ? password : account).focus();
}
